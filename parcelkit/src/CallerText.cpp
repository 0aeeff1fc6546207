/*
 * Converts text between the caller's code page and UTF-8 through the platform layer. When the
 * whole text will not convert for the log, toCallerForLog converts it one character at a time and
 * escapes each character that fails.
 */
#include "CallerText.h"

#include <cstdio>

#include "platform/text.h"

namespace parcelkit {

bool fromCaller(const VNTString& text, std::string& utf8) { return platform::ansiToUtf8(text.str(), utf8); }

bool toCaller(const std::string& utf8, std::string& text) { return platform::utf8ToAnsi(utf8, text); }

std::string toCallerForLog(const std::string& utf8) {
  std::string whole;
  if (platform::utf8ToAnsi(utf8, whole)) return whole;
  // Character by character: what the code page holds as itself, the rest escaped.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // At most four bytes, the longest UTF-8 sequence, so the prefix calls see one whole character.
    const std::string rest = utf8.substr(i, 4);
    std::string one = platform::utf16Prefix(rest, 1);
    if (one.empty()) one = platform::utf16Prefix(rest, 2);  // beyond U+FFFF: two units
    i += one.size();
    std::string piece;
    char escape[16];
    if (platform::utf8ToAnsi(one, piece)) {
      out += piece;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(one[0]);
    if (one.size() == 1) {
      std::snprintf(escape, sizeof escape, "\\x%02X", lead);
    } else {
      // Decodes the sequence: for C3 A9, 0x7F >> 2 keeps 0x03 of the lead, and 0x03 << 6 | 0x29
      // gives U+00E9.
      unsigned long code = lead & (0x7Fu >> one.size());
      for (std::size_t k = 1; k < one.size(); ++k)
        code = code << 6 | (static_cast<unsigned char>(one[k]) & 0x3Fu);
      std::snprintf(escape, sizeof escape, "\\u{%04lX}", code);
    }
    out += escape;
  }
  return out;
}

}  // namespace parcelkit
