// On POSIX the ANSI code page is the locale's encoding, UTF-8: text passes unchanged.
#include "platform/ansi_text.h"

namespace platform {

bool toAnsiTextExactly(std::string_view utf8, std::string& ansi) {
  ansi.assign(utf8);
  return true;
}

std::string toAnsiTextAsCommandLine(std::string_view utf8) { return std::string(utf8); }

std::string fromAnsiText(std::string_view ansi) { return std::string(ansi); }

std::size_t ansiTextPrefixLength(std::string_view ansi, std::size_t limit) {
  return utf8PrefixLength(ansi, limit);
}

}  // namespace platform
