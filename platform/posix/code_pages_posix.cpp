// Code pages on POSIX: narrow text is the suite's own (UTF-8, the locale's encoding) and
// file names are bytes; nothing is converted, and names compare byte for byte.
#include "system.h"

namespace platform {

bool system::codePageToUtf8(CodePage, std::string_view text, std::string& utf8) {
  utf8.assign(text);
  return true;
}

bool system::utf8ToAnsiExactly(std::string_view utf8, std::string& ansi) {
  ansi.assign(utf8);
  return true;
}

std::string system::utf8ToAnsiAsCommandLine(std::string_view utf8) { return std::string(utf8); }

bool system::ansiCodePageIsUtf8() { return true; }

bool system::ansiLeadByte(unsigned char) { return false; }

std::string system::fileNameKey(std::string_view utf8) { return std::string(utf8); }

}  // namespace platform
