/*
 * Gives ASCII-only case-insensitive ordering, UTF-16 measures of UTF-8 text, and the path
 * separator test of the system being built. utf16Length and utf16Prefix both walk the text through
 * sequenceAt, so they agree on how many UTF-16 units each byte run makes, and a malformed byte
 * counts as one unit in both.
 */
#include "platform/text.h"

namespace platform {
namespace {
unsigned char foldAscii(unsigned char c) {
  // Only 'A' to 'Z' are folded, so bytes of 0x80 and above compare as they are.
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
}  // namespace

int compareAsciiNoCase(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = foldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = foldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one string is a prefix of the other, the shorter sorts first, so "ab" against "ABC" gives
  // -1.
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

namespace {
// The bytes of the UTF-8 sequence that starts at `i`, and the UTF-16 units it
// makes; a stray byte is one byte and one unit.
std::size_t sequenceAt(std::string_view text, std::size_t i, std::size_t& units) noexcept {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  const std::size_t length = c < 0x80            ? 1
                             : (c & 0xE0) == 0xC0 ? 2
                             : (c & 0xF0) == 0xE0 ? 3
                             : (c & 0xF8) == 0xF0 ? 4
                                                  : 0;
  // A four-byte sequence encodes a character above U+FFFF, which UTF-16 writes as a surrogate
  // pair.
  units = length == 4 ? 2 : 1;
  // A length of 0 (a continuation byte or a lead of 0xF8 or above) or a sequence running past the
  // end counts as one stray byte.
  if (length <= 1 || i + length > text.size()) {
    units = 1;
    return 1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      units = 1;
      return 1;
    }
  }
  return length;
}
}  // namespace

std::size_t utf16Length(std::string_view utf8) noexcept {
  std::size_t total = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t units = 0;
    i += sequenceAt(utf8, i, units);
    total += units;
  }
  return total;
}

std::string utf16Prefix(std::string_view utf8, std::size_t limit) {
  std::size_t total = 0, i = 0;
  while (i < utf8.size()) {
    std::size_t units = 0;
    const std::size_t length = sequenceAt(utf8, i, units);
    // Stops before a sequence that would pass the limit, so a surrogate pair is never split: "a"
    // followed by a four-byte character with limit 2 keeps only "a".
    if (total + units > limit) break;
    total += units;
    i += length;
  }
  return std::string(utf8.substr(0, i));
}

bool isPathSeparator(char c) noexcept {
#if defined(_WIN32)
  // Windows accepts both slashes.
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

}  // namespace platform
