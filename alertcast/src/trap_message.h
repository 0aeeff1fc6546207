#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace alertcast {

using ObjectIdentifier = std::vector<std::uint32_t>;
using Ipv4Address = std::array<std::uint8_t, 4>;

// One variable binding; the value always travels as an OCTET STRING.
struct VariableBinding {
  ObjectIdentifier name;
  std::string value;
};

// Everything one SNMPv1 Trap-PDU message carries, as the station will decode it.
struct TrapMessage {
  std::string community;
  ObjectIdentifier enterprise;
  Ipv4Address agentAddress = {};
  int genericTrap = 6;  // enterpriseSpecific
  std::uint32_t specificTrap = 0;
  std::uint32_t timeStamp = 0;  // TimeTicks, hundredths of a second
  std::vector<VariableBinding> bindings;
};

}  // namespace alertcast
