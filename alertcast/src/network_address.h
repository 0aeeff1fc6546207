#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trap_message.h"

namespace alertcast {

inline constexpr std::uint16_t kTrapPort = 162;

// A resolved destination: an IPv4 or IPv6 address and a UDP port.
struct Endpoint {
  enum class Family { IPv4, IPv6 };
  Family family = Family::IPv4;
  std::array<std::uint8_t, 16> address = {};  // IPv4 uses the first four bytes
  std::uint16_t port = kTrapPort;
};

// The host and port of a UDP address text: "host/port", "host:port" (one colon only) or
// "[IPv6]:port". The port must be decimal and non-zero. Nothing is resolved here.
struct HostAndPort {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<HostAndPort> splitUdpAddress(std::string_view text);

// The destination named by `text`: a UDP address with a non-zero port is tried first, then
// the whole text as an IP address or host name, which goes to port 162. A name resolving to
// both families gives its IPv4 address. Returns nothing when neither form yields an address.
std::optional<Endpoint> resolveDestination(const char* text);

// The IPv4 address named by `text`: a dotted IPv4 address or a host name with an IPv4
// address. Empty text and IPv6 addresses give nothing; agent-addr carries IPv4 only.
std::optional<Ipv4Address> resolveIpv4Address(const char* text);

// The IPv4 address the local host's own name resolves to, or 0.0.0.0 when it resolves to none.
Ipv4Address localHostAddress();

}  // namespace alertcast
