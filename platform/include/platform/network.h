// Network services: keeping the system's sockets started, the local host's name, IP
// address texts and host-name lookups, and the error of the last failed socket call.
//
// Failures are Windows Sockets error numbers (10000 and up, 11001 and up for lookups) on
// every system, so a caller tells them apart the same way everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace platform {

// The Windows Sockets numbers the network services report (kWsae..., kWsa...) are in
// win32_error.h's list, with the other numbers and their texts.

// Who shuts the system's sockets down when a session that started them ends.
enum class NetworkShutdown {
  whenSessionEnds,  // the session's destructor (WSACleanup on Windows)
  byProcessExit,    // nobody: they stay started until the process ends, which releases them
};

// Keeps the system's sockets started while it lives: Windows Sockets 2.2 on Windows
// (WSAStartup, and WSACleanup when a start succeeded, unless the process exit is to
// release them); nothing to start on POSIX. Sessions may nest; each one that started and
// shuts down when it ends is matched by one clean-up.
class NetworkSession {
 public:
  explicit NetworkSession(NetworkShutdown shutdown = NetworkShutdown::whenSessionEnds);
  ~NetworkSession();
  NetworkSession(const NetworkSession&) = delete;
  NetworkSession& operator=(const NetworkSession&) = delete;

  // kErrorSuccess when the sockets are usable, else why they are not.
  Win32Error status() const noexcept { return status_; }

 private:
  Win32Error status_;
  NetworkShutdown shutdown_;
};

// An IPv4 or IPv6 address in network byte order.
struct IpAddress {
  enum class Family { kIpv4, kIpv6 };
  Family family = Family::kIpv4;
  std::array<std::uint8_t, 16> bytes = {};  // IPv4 uses the first four

  friend bool operator==(const IpAddress& a, const IpAddress& b) {
    return a.family == b.family && a.bytes == b.bytes;
  }
  friend bool operator!=(const IpAddress& a, const IpAddress& b) { return !(a == b); }
};

// The address a numeric text spells, with inet_pton's rules on every system: IPv4 as four
// decimal parts of 0-255 with no leading zeros; otherwise IPv6 in the forms of RFC 4291
// ("::" once, at most four hex digits a group, an IPv4 tail). No brackets, zones,
// spaces or shortened IPv4 forms; anything else gives nothing.
std::optional<IpAddress> parseIpAddress(std::string_view text);

// Which addresses a lookup asks for.
enum class AddressFamilies { kAny, kIpv4Only };

// Looks `name` (UTF-8) up with the system's resolver (hosts file, then DNS as the system
// is configured) and gives its addresses in the resolver's order. On failure `addresses`
// is empty and the result says why: kWsaHostNotFound, kWsaNoData, kWsaTryAgain,
// kWsaNoRecovery or kErrorNotEnoughMemory. An empty name is not looked up.
Win32Error lookUpHostName(const std::string& name, AddressFamilies families,
                          std::vector<IpAddress>& addresses);

// The local host's name, in UTF-8.
Win32Error localHostName(std::string& name);

// The error of the calling thread's last failed socket call, as a Windows Sockets number
// (errno mapped on POSIX; the system's own number on Windows); kErrorSuccess when cleared.
Win32Error lastSocketError() noexcept;

// Clears that error, so a failure that follows can be told from an old one.
void clearSocketError() noexcept;

}  // namespace platform
