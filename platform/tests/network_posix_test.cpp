// POSIX only: the portable address parser against the system's inet_pton, and errno told
// as Windows Sockets numbers (the mapping exists on POSIX alone).
#include <arpa/inet.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/network.h"

namespace platform {
namespace {

TEST(IpAddressPosixTest, AgreesWithInetPton) {
  // clang-format off
  const char* const texts[] = {
      "1.2.3.4", "0.0.0.0", "255.255.255.255", "256.1.1.1", "01.1.1.1", "0.1.1.1", "1.2.3",
      "1.2.3.4.", "127.1", "1.2.3.4 ", "::", "::1", "1::", ":1", "1:", ":::", "1:2:3:4:5:6:7:8",
      "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7::", "::2:3:4:5:6:7:8", "1::8", "1:2:3:4:5:6:1.2.3.4",
      "::1.2.3.4", "::ffff:1.2.3.4", "1:2:3:4:5:6:7:1.2.3.4", "::1.2.3.04", "abcd::ABCD",
      "0abcd::1", "000f::1", "1::2::3", "::1.2.3.4:5", "1.2.3.4::", "fe80::1%lo", "[::1]",
  };
  // clang-format on
  for (const char* text : texts) {
    unsigned char v4[4], v6[16];
    const bool isV4 = inet_pton(AF_INET, text, v4) == 1;
    const bool isV6 = !isV4 && inet_pton(AF_INET6, text, v6) == 1;
    const std::optional<IpAddress> parsed = parseIpAddress(text);
    ASSERT_EQ(parsed.has_value(), isV4 || isV6) << '"' << text << '"';
    if (!parsed) continue;
    EXPECT_EQ(parsed->family, isV4 ? IpAddress::Family::kIpv4 : IpAddress::Family::kIpv6) << text;
    EXPECT_EQ(std::memcmp(parsed->bytes.data(), isV4 ? v4 : v6, isV4 ? 4 : 16), 0) << text;
  }
}

TEST(SocketErrorPosixTest, ErrnoIsToldAsWindowsSocketsNumbers) {
  struct Case {
    int err;
    Win32Error expected;
  };
  // clang-format off
  const Case cases[] = {
      {EADDRINUSE, kWsaeAddressInUse},
      {EMFILE, kWsaeTooManySockets},
      {ENFILE, kWsaeTooManySockets},
      {ENOBUFS, kWsaeNoBufferSpace},
      {EAFNOSUPPORT, kWsaeFamilyNotSupported},
      {ECONNREFUSED, kWsaeConnectionRefused},
      {ENOMEM, kErrorNotEnoughMemory},
  };
  // clang-format on
  for (const Case& c : cases) {
    errno = c.err;
    EXPECT_EQ(lastSocketError(), c.expected) << std::strerror(c.err);
  }
  clearSocketError();
  EXPECT_EQ(errno, 0);
}

TEST(LocalHostNamePosixTest, IsTheSystemsHostName) {
  char expected[256] = {};
  ASSERT_EQ(gethostname(expected, sizeof expected - 1), 0);
  std::string name;
  ASSERT_EQ(localHostName(name), kErrorSuccess);
  EXPECT_EQ(name, expected);
}

}  // namespace
}  // namespace platform
