#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "settings.h"
#include "trap_message.h"

namespace alertcast {

inline constexpr const char kEnterprise[] = ".1.3.6.1.4.1.32473";

// Sub-identifiers of a dotted identifier; a leading dot or none gives the same identifier.
// Returns an empty identifier for text that is not dotted decimal.
ObjectIdentifier parseObjectIdentifier(std::string_view dotted);

// The time-stamp a trap carries at `now`: hundredths of a second since
// 2004-12-23 00:00:00 UTC (Unix time 1103760000), modulo 2^32.
std::uint32_t trapTimeStamp(std::chrono::system_clock::time_point now);

// A source address is used as agent-addr only when it resolved and is not 0.0.0.0;
// otherwise the local host's own address goes out.
bool isUsableAgentAddress(const std::optional<Ipv4Address>& source);

// The message for one event: enterprise, generic-trap 6, specific-trap from the last
// sub-identifier of `trapIdentifier`, and the five bindings host, device, event number,
// event text, storage system in that order (an absent setting sends an empty string).
TrapMessage composeTrap(const Settings& settings, const char* trapIdentifier, const Ipv4Address& agentAddress,
                        std::uint32_t timeStamp);

}  // namespace alertcast
