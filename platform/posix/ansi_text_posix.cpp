// On POSIX the ANSI code page is the locale's encoding, UTF-8: text passes unchanged.
#include "platform/ansi_text.h"

namespace platform {

std::string toAnsiTextAsCommandLine(std::string_view utf8) { return std::string(utf8); }

std::size_t ansiTextPrefixLength(std::string_view ansi, std::size_t limit) {
  return utf8PrefixLength(ansi, limit);
}

}  // namespace platform
