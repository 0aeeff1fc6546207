#pragma once

#include <cstddef>

#include "network_address.h"
#include "trap_message.h"

namespace alertcast {

// The largest encoded message the session sends; a larger one is refused with kSnmpTooBig.
inline constexpr std::size_t kMaxMessageSize = 4096;

// One SNMPv1 trap session over IPv4 UDP from a port the system assigns. This is the only
// code that calls the SNMP library. It never runs the library's global initialisation,
// so no configuration, MIB or persistent file is read or written, and the library's log
// output is discarded.
class SnmpSession {
 public:
  SnmpSession() = default;
  SnmpSession(const SnmpSession&) = delete;
  SnmpSession& operator=(const SnmpSession&) = delete;
  ~SnmpSession();

  // Opens the session towards `destination`. Returns kSnmpSuccess, or the status of a
  // refused socket or bind. An IPv6 destination opens nothing: the IPv4 session cannot
  // reach it, and send() reports kSnmpTransportFailed.
  int open(const Endpoint& destination);

  // Encodes `message` as one SNMPv1 Trap-PDU and sends it once; nothing is awaited.
  // kSnmpTooBig when the encoding exceeds kMaxMessageSize (nothing is sent),
  // kSnmpTransportFailed when the socket refuses the datagram.
  int send(const TrapMessage& message);

 private:
  void* handle_ = nullptr;  // the library's single-session handle
  bool reachable_ = false;
};

}  // namespace alertcast
