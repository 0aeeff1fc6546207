// The code pages of text.h: narrow text a program hands to the suite, and gets back, in
// the system's ANSI or OEM code page; UTF-8 inside.
#include "platform/text.h"
#include "system.h"

namespace platform {

bool ansiToUtf8(std::string_view ansi, std::string& utf8) {
  return system::codePageToUtf8(system::CodePage::ansi, ansi, utf8);
}

bool oemToUtf8(std::string_view oem, std::string& utf8) {
  return system::codePageToUtf8(system::CodePage::oem, oem, utf8);
}

bool utf8ToAnsi(std::string_view utf8, std::string& ansi) {
  if (system::utf8ToAnsiExactly(utf8, ansi)) return true;
  ansi.clear();
  return false;
}

std::string fileNameKey(std::string_view utf8) { return system::fileNameKey(utf8); }

}  // namespace platform
