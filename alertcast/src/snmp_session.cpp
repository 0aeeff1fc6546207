#include "snmp_session.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/network.h"
#include "snmp_status.h"

namespace alertcast {

namespace {

// Without a handler the library falls back to printing on standard error; a null handler
// at every priority keeps it silent.
void silenceLibraryLog() {
  static const bool silenced = [] {
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
    return true;
  }();
  (void)silenced;
}

// The dotted text of an IPv4 address, as the library's peer name takes it.
std::string dottedText(const std::array<std::uint8_t, 16>& address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) +
         "." + std::to_string(address[3]);
}

int sendFailureStatus(int libraryError) {
  switch (libraryError) {
    case SNMPERR_TOO_LONG: return kSnmpTooBig;
    case SNMPERR_MALLOC: return kSnmpResourceUnavailable;
    default: return kSnmpTransportFailed;
  }
}

std::vector<oid> toLibraryOid(const ObjectIdentifier& identifier) {
  return std::vector<oid>(identifier.begin(), identifier.end());
}

}  // namespace

SnmpSession::~SnmpSession() {
  if (handle_ != nullptr) snmp_sess_close(handle_);
}

int SnmpSession::open(const Endpoint& destination) {
  silenceLibraryLog();
  if (destination.family != Endpoint::Family::IPv4) {
    reachable_ = false;
    return kSnmpSuccess;
  }
  // "udp:" keeps the transport IPv4 only; the address is already numeric, so opening
  // never consults the resolver and a failure here is the socket's.
  std::string peer = "udp:" + dottedText(destination.address) + ":" + std::to_string(destination.port);

  netsnmp_session settings;
  snmp_sess_init(&settings);
  settings.version = SNMP_VERSION_1;
  settings.peername = peer.data();
  settings.community = nullptr;
  settings.community_len = 0;
  platform::clearSocketError();
  handle_ = snmp_sess_open(&settings);
  if (handle_ == nullptr) return openFailureStatus(platform::lastSocketError());
  snmp_sess_transport(handle_)->msgMaxSize = kMaxMessageSize;
  reachable_ = true;
  return kSnmpSuccess;
}

int SnmpSession::send(const TrapMessage& message) {
  if (!reachable_ || handle_ == nullptr) return kSnmpTransportFailed;

  netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_TRAP);
  if (pdu == nullptr) return kSnmpResourceUnavailable;
  const std::vector<oid> enterprise = toLibraryOid(message.enterprise);
  pdu->enterprise = snmp_duplicate_objid(enterprise.data(), enterprise.size());
  pdu->enterprise_length = enterprise.size();
  std::memcpy(pdu->agent_addr, message.agentAddress.data(), message.agentAddress.size());
  pdu->trap_type = message.genericTrap;
  pdu->specific_type = static_cast<long>(message.specificTrap);
  pdu->time = message.timeStamp;
  // An empty community is left to the session, which holds the empty one.
  if (!message.community.empty()) {
    pdu->community = static_cast<u_char*>(std::malloc(message.community.size()));
    if (pdu->community == nullptr) {
      snmp_free_pdu(pdu);
      return kSnmpResourceUnavailable;
    }
    std::memcpy(pdu->community, message.community.data(), message.community.size());
    pdu->community_len = message.community.size();
  }
  for (const VariableBinding& binding : message.bindings) {
    const std::vector<oid> name = toLibraryOid(binding.name);
    if (snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OCTET_STR, binding.value.data(),
                              binding.value.size()) == nullptr) {
      snmp_free_pdu(pdu);
      return kSnmpResourceUnavailable;
    }
  }

  // A trap expects no response: on success the library has sent and released the PDU.
  if (snmp_sess_send(handle_, pdu) != 0) return kSnmpSuccess;
  snmp_free_pdu(pdu);
  return sendFailureStatus(snmp_sess_session(handle_)->s_snmp_errno);
}

}  // namespace alertcast
