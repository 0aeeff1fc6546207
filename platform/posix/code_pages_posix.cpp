// POSIX: narrow text is the suite's own and file names are bytes; nothing is
// converted, and names compare byte for byte.
#include "platform/text.h"

namespace platform {

bool ansiToUtf8(std::string_view ansi, std::string& utf8) {
  utf8.assign(ansi);
  return true;
}

bool utf8ToAnsi(std::string_view utf8, std::string& ansi) {
  ansi.assign(utf8);
  return true;
}

bool oemToUtf8(std::string_view oem, std::string& utf8) {
  utf8.assign(oem);
  return true;
}

std::string fileNameKey(std::string_view utf8) { return std::string(utf8); }

}  // namespace platform
