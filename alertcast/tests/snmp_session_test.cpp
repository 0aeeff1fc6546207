/*
 * Checks SnmpSession's wire output against a separate BER encoder. Each test opens a session to a
 * loopback UDP station, sends a TrapMessage, and compares the received datagram byte for byte with
 * expectedEncoding. The tests also cover the kMaxMessageSize limit, the status codes for oversize
 * messages, IPv6 destinations and refused datagrams, and the texts returned by snmpStatusText.
 */
#include "snmp_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/network.h"
#include "snmp_status.h"
#include "suite_test/loopback_station.h"

namespace alertcast {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A small BER writer, kept apart from the SNMP library, that spells out what an RFC 1157
// Trap-PDU message must look like on the wire.
Bytes tlv(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const std::size_t n = content.size();
  // Short form below 128, then 0x81 with one length byte, then 0x82 with two big-endian bytes; for
  // example, 300 octets give 82 01 2C.
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else if (n < 0x100) {
    out.insert(out.end(), {0x81, static_cast<std::uint8_t>(n)});
  } else {
    out.insert(out.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

// Builds minimal big-endian INTEGER content: 12345 gives 30 39. When the top bit is set, a zero
// byte is prepended so the value stays non-negative, as in 0xFFFFFFFF giving 00 FF FF FF FF.
Bytes unsignedContent(std::uint32_t value) {
  Bytes out;
  do {
    out.insert(out.begin(), static_cast<std::uint8_t>(value & 0xff));
    value >>= 8;
  } while (value != 0);
  if (out.front() & 0x80) out.insert(out.begin(), 0);
  return out;
}

Bytes oidContent(const ObjectIdentifier& id) {
  // The first two arcs are combined as 40*X+Y, so 1.3 gives 43. Each later arc is written in base
  // 128, with the high bit set on every byte except the last; for example, 32473 gives 81 FD 59.
  Bytes out{static_cast<std::uint8_t>(id[0] * 40 + id[1])};
  for (std::size_t i = 2; i < id.size(); ++i) {
    Bytes sub;
    std::uint32_t v = id[i];
    sub.push_back(v & 0x7f);
    while ((v >>= 7) != 0) sub.insert(sub.begin(), static_cast<std::uint8_t>(0x80 | (v & 0x7f)));
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each binding is a SEQUENCE of an OBJECT IDENTIFIER (0x06) and an OCTET STRING (0x04). The
// Trap-PDU (0xA4) holds enterprise, IpAddress (0x40), generic trap, specific trap, TimeTicks
// (0x43) and the bindings, in that order, because the comparison is byte for byte.
Bytes expectedEncoding(const TrapMessage& m) {
  Bytes bindings;
  for (const VariableBinding& b : m.bindings) {
    const Bytes value(b.value.begin(), b.value.end());
    const Bytes one = tlv(0x30, concat({tlv(0x06, oidContent(b.name)), tlv(0x04, value)}));
    bindings.insert(bindings.end(), one.begin(), one.end());
  }
  const Bytes pdu = tlv(0xA4, concat({
                                  tlv(0x06, oidContent(m.enterprise)),
                                  tlv(0x40, Bytes(m.agentAddress.begin(), m.agentAddress.end())),
                                  tlv(0x02, unsignedContent(m.genericTrap)),
                                  tlv(0x02, unsignedContent(m.specificTrap)),
                                  tlv(0x43, unsignedContent(m.timeStamp)),
                                  tlv(0x30, bindings),
                              }));
  // Version INTEGER 0 (SNMPv1) encodes as 02 01 00 and comes before the community and the PDU.
  return tlv(0x30, concat({tlv(0x02, {0}), tlv(0x04, Bytes(m.community.begin(), m.community.end())), pdu}));
}

// Five text bindings named by the enterprise OID extended with 1.4 and a last arc from 3 to 7.
TrapMessage workedExample() {
  TrapMessage m;
  m.community = "vidava";
  m.enterprise = {1, 3, 6, 1, 4, 1, 32473};
  m.agentAddress = {192, 0, 2, 20};
  m.genericTrap = 6;
  m.specificTrap = 6;
  m.timeStamp = 12345;
  const char* values[] = {"hostA", "disk12", "417", "Disk failed", "array7"};
  for (std::uint32_t i = 0; i < 5; ++i) {
    m.bindings.push_back({{1, 3, 6, 1, 4, 1, 32473, 1, 4, 3 + i}, values[i]});
  }
  return m;
}

// The station: a UDP socket on 127.0.0.1.
class LoopbackStation : public suite_test::LoopbackStation {
 public:
  Endpoint endpoint() const {
    Endpoint endpoint;
    endpoint.family = Endpoint::Family::IPv4;
    endpoint.address = {127, 0, 0, 1};
    // The port comes from the base station, so each test sends to wherever that station's socket
    // was bound.
    endpoint.port = port();
    return endpoint;
  }
};

TEST(SnmpSessionTest, SendsOneRfc1157TrapMessage) {
  LoopbackStation station;
  SnmpSession session;
  ASSERT_EQ(session.open(station.endpoint()), kSnmpSuccess);
  TrapMessage message = workedExample();
  ASSERT_EQ(session.send(message), kSnmpSuccess);
  EXPECT_EQ(station.receive(), expectedEncoding(message));

  // Empty community and values, and a time-stamp with its top bit set.
  message.community = "";
  // The top bit is set, so TimeTicks needs the zero pad from unsignedContent and takes five
  // content bytes.
  message.timeStamp = 0xFFFFFFFFu;
  for (VariableBinding& b : message.bindings) b.value.clear();
  ASSERT_EQ(session.send(message), kSnmpSuccess);
  EXPECT_EQ(station.receive(), expectedEncoding(message));
}

TEST(SnmpSessionTest, MessageOfExactlyTheLimitIsSentAndOneByteMoreIsNot) {
  LoopbackStation station;
  SnmpSession session;
  ASSERT_EQ(session.open(station.endpoint()), kSnmpSuccess);
  TrapMessage message = workedExample();
  std::string& text = message.bindings[3].value;
  // With 3800 octets, every enclosing length already uses the two-byte 0x82 form, so each added
  // octet grows the encoding by exactly one. A single top-up therefore reaches kMaxMessageSize,
  // which the assertion below checks.
  text.assign(3800, 'x');
  text.append(kMaxMessageSize - expectedEncoding(message).size(), 'x');
  ASSERT_EQ(expectedEncoding(message).size(), kMaxMessageSize);
  ASSERT_EQ(session.send(message), kSnmpSuccess);
  EXPECT_EQ(station.receive(), expectedEncoding(message));

  // One octet over the limit is refused with kSnmpTooBig, and so is a far larger text.
  text.push_back('x');
  EXPECT_EQ(session.send(message), kSnmpTooBig);
  text.assign(70000, 'y');
  EXPECT_EQ(session.send(message), kSnmpTooBig);

  // Nothing went out for the refused messages: the next datagram is the small one.
  const TrapMessage small = workedExample();
  ASSERT_EQ(session.send(small), kSnmpSuccess);
  EXPECT_EQ(station.receive(), expectedEncoding(small));
}

TEST(SnmpSessionTest, IPv6DestinationIsATransportFailure) {
  Endpoint v6;
  v6.family = Endpoint::Family::IPv6;
  // All other bytes stay zero, giving ::1. open succeeds, but send reports a transport failure.
  v6.address[15] = 1;
  v6.port = 1162;
  SnmpSession session;
  ASSERT_EQ(session.open(v6), kSnmpSuccess);
  EXPECT_EQ(session.send(workedExample()), kSnmpTransportFailed);
}

// Port 0 is no destination: the socket refuses the datagram, and the library stays silent.
[[noreturn]] void sendToPortZero() {
  Endpoint destination;
  destination.address = {127, 0, 0, 1};
  destination.port = 0;
  const platform::NetworkSession network;
  SnmpSession session;
  const bool opened = session.open(destination) == kSnmpSuccess;
  // Runs in a child process under EXPECT_EXIT. std::_Exit skips destructors, and the exit code is
  // 0 only when open succeeds and send returns kSnmpTransportFailed.
  std::_Exit(opened && session.send(workedExample()) == kSnmpTransportFailed ? 0 : 1);
}

TEST(SnmpSessionTest, RefusedDatagramIsATransportFailure) {
  // "^$" requires that the child wrote nothing to standard error.
  EXPECT_EXIT(sendToPortZero(), testing::ExitedWithCode(0), "^$");
}

// The raw numeric codes are pinned here, not only the named constants.
TEST(SnmpStatusTest, TextsOfEveryStatus) {
  EXPECT_STREQ(snmpStatusText(0), "Success");
  EXPECT_STREQ(snmpStatusText(1), "SNMP: Response PDU Too Big");
  EXPECT_STREQ(snmpStatusText(-2), "SNMP++: Resource unavailable");
  EXPECT_STREQ(snmpStatusText(-20), "SNMP++: Transport is not supported");
  EXPECT_STREQ(snmpStatusText(-21), "SNMP++: Transport is in use");
  EXPECT_STREQ(snmpStatusText(-22), "SNMP++: Transport operation failed");
}

}  // namespace
}  // namespace alertcast
