// Numeric address texts, parsed here rather than by the system so that every system
// accepts exactly the texts the POSIX resolver's inet_pton accepts.
#include <cstring>

#include "platform/network.h"

namespace platform {
namespace {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four decimal parts of 0-255, no leading zeros, into four bytes.
bool parseIpv4(std::string_view text, std::uint8_t* out) {
  std::uint8_t parts[4] = {};
  int index = 0;
  bool sawDigit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (sawDigit && parts[index] == 0) return false;  // a leading zero
      const unsigned value = parts[index] * 10u + static_cast<unsigned>(c - '0');
      if (value > 255) return false;
      parts[index] = static_cast<std::uint8_t>(value);
      sawDigit = true;
    } else if (c == '.' && sawDigit) {
      if (index == 3) return false;
      ++index;
      sawDigit = false;
    } else {
      return false;
    }
  }
  if (index != 3 || !sawDigit) return false;
  std::memcpy(out, parts, 4);
  return true;
}

bool parseIpv6(std::string_view text, std::uint8_t* out) {
  std::uint8_t bytes[16] = {};
  std::size_t filled = 0;          // bytes written so far
  std::optional<std::size_t> gap;  // where "::" stands
  std::size_t i = 0;
  if (text.empty()) return false;
  if (text[0] == ':') {  // only as the start of "::"
    if (text.size() < 2 || text[1] != ':') return false;
    i = 1;
  }
  std::size_t groupStart = i;
  std::size_t digits = 0;
  unsigned value = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (const int digit = hexDigitValue(c); digit >= 0) {
      if (digits == 4) return false;
      value = (value << 4) | static_cast<unsigned>(digit);
      ++digits;
      continue;
    }
    if (c == ':') {
      groupStart = i;
      if (digits == 0) {
        if (gap) return false;
        gap = filled;
        continue;
      }
      if (i == text.size() || filled + 2 > 16) return false;  // a trailing single colon, or too many groups
      bytes[filled++] = static_cast<std::uint8_t>(value >> 8);
      bytes[filled++] = static_cast<std::uint8_t>(value);
      digits = 0;
      value = 0;
      continue;
    }
    // An IPv4 tail: the whole rest of the text from the start of this group.
    if (c == '.' && filled + 4 <= 16 && parseIpv4(text.substr(groupStart), bytes + filled)) {
      filled += 4;
      digits = 0;
      break;
    }
    return false;
  }
  if (digits > 0) {
    if (filled + 2 > 16) return false;
    bytes[filled++] = static_cast<std::uint8_t>(value >> 8);
    bytes[filled++] = static_cast<std::uint8_t>(value);
  }
  if (gap) {
    if (filled == 16) return false;  // "::" must stand for at least one group
    const std::size_t tail = filled - *gap;
    std::memmove(bytes + 16 - tail, bytes + *gap, tail);
    std::memset(bytes + *gap, 0, 16 - tail - *gap);
    filled = 16;
  }
  if (filled != 16) return false;
  std::memcpy(out, bytes, 16);
  return true;
}

}  // namespace

std::optional<IpAddress> parseIpAddress(std::string_view text) {
  IpAddress address;
  if (parseIpv4(text, address.bytes.data())) return address;
  address.family = IpAddress::Family::kIpv6;
  if (parseIpv6(text, address.bytes.data())) return address;
  return std::nullopt;
}

}  // namespace platform
