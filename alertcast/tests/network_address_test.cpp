/*
 * Table-driven tests for the address helpers. splitUdpAddress must split text into a host and a
 * port from 1 to 65535, separated by ':' or '/', with an IPv6 host in brackets when ':' is used,
 * and must reject anything else. resolveDestination must turn literal IPv4 and IPv6 text into an
 * Endpoint, using port 162 when no port is given. resolveIpv4Address must take IPv4 text only.
 * Each parameterised case prints as its quoted text and is named through suite_test::caseName.
 */
#include "network_address.h"
#include "suite_test/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace alertcast {
namespace {

struct SplitCase {
  const char* text;
  std::optional<std::string> host;  // nothing: not a UDP address with a port
  // Read only when host is present, so the rejected rows leave it at zero.
  std::uint16_t port;
};

// gtest calls this to show a failing parameter as its quoted text instead of the struct's raw
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SplitUdpAddressTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitUdpAddressTest, FindsHostAndNonZeroPort) {
  const std::optional<HostAndPort> split = splitUdpAddress(GetParam().text);
  // Both sides must agree before the host is dereferenced below, so a wrongly accepted address
  // fails here and nothing is read from an empty optional.
  ASSERT_EQ(split.has_value(), GetParam().host.has_value()) << GetParam().text;
  if (split) {
    EXPECT_EQ(split->host, *GetParam().host);
    EXPECT_EQ(split->port, GetParam().port);
  }
}

// Bare "::1" is rejected because its colons cannot be told from a port separator, while "::1/1162"
// and "[::1]:1162" are accepted. Port 0, 65536, an empty or non-numeric port and an empty host all
// give no result.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitUdpAddressTest,
    testing::Values(SplitCase{"127.0.0.1:1162", "127.0.0.1", 1162},
                    SplitCase{"127.0.0.1/1162", "127.0.0.1", 1162},
                    SplitCase{"station.example:65535", "station.example", 65535},
                    SplitCase{"::1/1162", "::1", 1162}, SplitCase{"[::1]:1162", "::1", 1162},
                    SplitCase{"127.0.0.1", std::nullopt, 0}, SplitCase{"127.0.0.1:0", std::nullopt, 0},
                    SplitCase{"127.0.0.1/0", std::nullopt, 0}, SplitCase{"127.0.0.1:65536", std::nullopt, 0},
                    SplitCase{"127.0.0.1:", std::nullopt, 0}, SplitCase{"127.0.0.1:16x", std::nullopt, 0},
                    SplitCase{":162", std::nullopt, 0}, SplitCase{"::1", std::nullopt, 0},
                    SplitCase{"[::1]", std::nullopt, 0}, SplitCase{"", std::nullopt, 0}),
    [](const testing::TestParamInfo<SplitCase>& i) { return suite_test::caseName(i.param.text); });

// Literal addresses are never handed to the resolver, so these cases send nothing anywhere.
struct DestinationCase {
  const char* text;
  Endpoint::Family family;
  std::uint16_t port;
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LiteralDestinationTest : public testing::TestWithParam<DestinationCase> {};

TEST_P(LiteralDestinationTest, Resolves) {
  const std::optional<Endpoint> endpoint = resolveDestination(GetParam().text);
  ASSERT_TRUE(endpoint.has_value()) << GetParam().text;
  EXPECT_EQ(endpoint->family, GetParam().family);
  EXPECT_EQ(endpoint->port, GetParam().port);
  // Only the first and last octets are compared: 127 and 1 for IPv4, and the final byte 1 of ::1
  // for IPv6.
  if (endpoint->family == Endpoint::Family::IPv4) {
    EXPECT_EQ(endpoint->address[0], 127);
    EXPECT_EQ(endpoint->address[3], 1);
  } else {
    EXPECT_EQ(endpoint->address[15], 1);
  }
}

// Unlike splitUdpAddress, resolveDestination accepts text without a port: "::1" and "[::1]" both
// resolve, with the default port 162.
INSTANTIATE_TEST_SUITE_P(Table, LiteralDestinationTest,
                         testing::Values(DestinationCase{"127.0.0.1", Endpoint::Family::IPv4, 162},
                                         DestinationCase{"127.0.0.1:1162", Endpoint::Family::IPv4, 1162},
                                         DestinationCase{"127.0.0.1/1162", Endpoint::Family::IPv4, 1162},
                                         DestinationCase{"::1", Endpoint::Family::IPv6, 162},
                                         DestinationCase{"[::1]", Endpoint::Family::IPv6, 162},
                                         DestinationCase{"::1/1162", Endpoint::Family::IPv6, 1162},
                                         DestinationCase{"[::1]:1162", Endpoint::Family::IPv6, 1162}),
                         [](const testing::TestParamInfo<DestinationCase>& i) {
                           return suite_test::caseName(i.param.text);
                         });

// Source addresses go through an IPv4-only resolver: "::1" and empty text give nullopt, while the
// all-zero address still parses here.
TEST(SourceAddressTest, TakesIPv4OnlyAndNeverAnEmptyText) {
  EXPECT_EQ(resolveIpv4Address("192.0.2.20"), (Ipv4Address{192, 0, 2, 20}));
  EXPECT_EQ(resolveIpv4Address("0.0.0.0"), (Ipv4Address{0, 0, 0, 0}));
  EXPECT_EQ(resolveIpv4Address(""), std::nullopt);
  EXPECT_EQ(resolveIpv4Address("::1"), std::nullopt);
}

}  // namespace
}  // namespace alertcast
