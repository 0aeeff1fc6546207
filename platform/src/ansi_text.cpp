#include "platform/ansi_text.h"

#include "system.h"

namespace platform {

std::string toAnsiTextAsCommandLine(std::string_view utf8) { return system::utf8ToAnsiAsCommandLine(utf8); }

std::size_t ansiTextPrefixLength(std::string_view ansi, std::size_t limit) {
  if (ansi.size() <= limit) return ansi.size();
  if (system::ansiCodePageIsUtf8()) return utf8PrefixLength(ansi, limit);
  // Walk whole characters: a lead byte of a double-byte code page takes the next byte with it.
  std::size_t kept = 0;
  while (kept < limit) {
    const std::size_t next =
        system::ansiLeadByte(static_cast<unsigned char>(ansi[kept])) ? kept + 2 : kept + 1;
    if (next > limit) break;
    kept = next;
  }
  return kept;
}

std::size_t utf8PrefixLength(std::string_view utf8, std::size_t limit) {
  if (utf8.size() <= limit) return utf8.size();
  auto byte = [utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  // Back from the first byte left out to the start of its character; a
  // character has at most three continuation bytes.
  std::size_t start = limit;
  for (int stepped = 0; start > 0 && stepped < 3 && (byte(start) & 0xC0) == 0x80; ++stepped) --start;
  if (start == limit) return limit;
  const unsigned char first = byte(start);
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  // A character that reaches past the limit goes whole; bytes that are not UTF-8 are cut at the limit.
  return first >= 0xC0 && start + length > limit ? start : limit;
}

}  // namespace platform
