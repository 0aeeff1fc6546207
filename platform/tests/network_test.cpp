// Network services: numeric address texts, start-up, local names and lookups that never
// leave the machine (loopback names and numeric texts only).
#include "platform/network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fault_injection.h"

namespace platform {
namespace {

IpAddress v4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  IpAddress address;
  address.bytes[0] = a;
  address.bytes[1] = b;
  address.bytes[2] = c;
  address.bytes[3] = d;
  return address;
}

IpAddress v6(std::initializer_list<std::uint16_t> groups) {
  IpAddress address;
  address.family = IpAddress::Family::kIpv6;
  std::size_t i = 0;
  for (std::uint16_t g : groups) {
    address.bytes[i++] = static_cast<std::uint8_t>(g >> 8);
    address.bytes[i++] = static_cast<std::uint8_t>(g);
  }
  return address;
}

TEST(IpAddressTest, ParsesWhatInetPtonAccepts) {
  struct Case {
    const char* text;
    IpAddress address;
  };
  // clang-format off
  const Case cases[] = {
      {"127.0.0.1", v4(127, 0, 0, 1)},
      {"0.0.0.0", v4(0, 0, 0, 0)},
      {"255.255.255.255", v4(255, 255, 255, 255)},
      {"192.0.2.20", v4(192, 0, 2, 20)},
      {"::1", v6({0, 0, 0, 0, 0, 0, 0, 1})},
      {"::", v6({0, 0, 0, 0, 0, 0, 0, 0})},
      {"2001:db8::", v6({0x2001, 0xdb8, 0, 0, 0, 0, 0, 0})},
      {"2001:DB8:0:0:8:800:200C:417a", v6({0x2001, 0xdb8, 0, 0, 8, 0x800, 0x200c, 0x417a})},
      {"fe80::1:2", v6({0xfe80, 0, 0, 0, 0, 0, 1, 2})},
      {"::ffff:192.0.2.20", v6({0, 0, 0, 0, 0, 0xffff, 0xc000, 0x0214})},
      {"1:2:3:4:5:6:1.2.3.4", v6({1, 2, 3, 4, 5, 6, 0x0102, 0x0304})},
      {"1::2:3:4:5:6:7", v6({1, 0, 2, 3, 4, 5, 6, 7})},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::optional<IpAddress> parsed = parseIpAddress(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_TRUE(*parsed == c.address) << c.text;
  }
}

TEST(IpAddressTest, RefusesEverythingElse) {
  // clang-format off
  const char* const texts[] = {
      "", "1.2.3", "1.2.3.4.", "1.2.3.4.5", "256.0.0.1", "01.2.3.4", "1.2.3.00", "127.1",
      "0x7f.0.0.1", " 1.2.3.4", "1.2.3.4 ", "1..2.3", ".1.2.3",
      ":", ":::", "1:::2", "1::2::3", ":1::2", "1::2:", "12345::", "1:2:3:4:5:6:7:8:9",
      "1:2:3:4:5:6:7::8:9", "1:2:3:4:5:6:7:8::", "::1.2.3", "::1.2.3.4.5", "::256.1.1.1",
      "1:2:3:4:5:6:7:1.2.3.4", "[::1]", "fe80::1%1", "g::1", "localhost",
  };
  // clang-format on
  for (const char* text : texts) EXPECT_FALSE(parseIpAddress(text).has_value()) << '"' << text << '"';
}

TEST(NetworkSessionTest, StartsNestsAndReportsAStartThatFailed) {
  {
    NetworkSession outer;
    EXPECT_EQ(outer.status(), kErrorSuccess);
    NetworkSession inner;
    EXPECT_EQ(inner.status(), kErrorSuccess);
  }
  NetworkSession again;
  EXPECT_EQ(again.status(), kErrorSuccess);
  {
    ScopedFault fault(FaultOperation::networkStartup, 1, kWsaSystemNotReady);
    NetworkSession refused;
    EXPECT_EQ(refused.status(), kWsaSystemNotReady);
  }
  // A refused start cleans nothing up: the running session's sockets stay usable.
  std::vector<IpAddress> addresses;
  EXPECT_EQ(lookUpHostName("127.0.0.1", AddressFamilies::kAny, addresses), kErrorSuccess);
}

TEST(HostNameLookupTest, NumericAndLoopbackNamesResolveOnTheMachine) {
  NetworkSession session;
  ASSERT_EQ(session.status(), kErrorSuccess);
  std::vector<IpAddress> addresses;
  ASSERT_EQ(lookUpHostName("127.0.0.1", AddressFamilies::kIpv4Only, addresses), kErrorSuccess);
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_TRUE(addresses[0] == v4(127, 0, 0, 1));

  // "localhost" comes from the hosts file; an IPv4-only lookup gives 127.0.0.1 among IPv4 only.
  ASSERT_EQ(lookUpHostName("localhost", AddressFamilies::kIpv4Only, addresses), kErrorSuccess);
  EXPECT_TRUE(std::all_of(addresses.begin(), addresses.end(),
                          [](const IpAddress& a) { return a.family == IpAddress::Family::kIpv4; }));
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), v4(127, 0, 0, 1)), addresses.end());

  ASSERT_EQ(lookUpHostName("::1", AddressFamilies::kAny, addresses), kErrorSuccess);
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_TRUE(addresses[0] == v6({0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(HostNameLookupTest, FailuresLeaveNoAddresses) {
  NetworkSession session;
  std::vector<IpAddress> addresses = {v4(192, 0, 2, 1)};
  EXPECT_EQ(lookUpHostName("", AddressFamilies::kAny, addresses), kWsaHostNotFound);
  EXPECT_TRUE(addresses.empty());

  // An IPv6 text has no IPv4 address.
  addresses = {v4(192, 0, 2, 1)};
  EXPECT_NE(lookUpHostName("::1", AddressFamilies::kIpv4Only, addresses), kErrorSuccess);
  EXPECT_TRUE(addresses.empty());

  addresses = {v4(192, 0, 2, 1)};
  ScopedFault fault(FaultOperation::nameLookup, 1, kWsaTryAgain);
  EXPECT_EQ(lookUpHostName("127.0.0.1", AddressFamilies::kAny, addresses), kWsaTryAgain);
  EXPECT_TRUE(addresses.empty());
}

TEST(LocalHostNameTest, IsAPlainName) {
  NetworkSession session;
  std::string name = "unchanged";
  ASSERT_EQ(localHostName(name), kErrorSuccess);
  EXPECT_FALSE(name.empty());
  EXPECT_NE(name, "unchanged");
  EXPECT_EQ(name.find('\0'), std::string::npos);
}

TEST(SocketErrorTest, ClearedErrorIsSuccess) {
  clearSocketError();
  EXPECT_EQ(lastSocketError(), kErrorSuccess);
}

}  // namespace
}  // namespace platform
