// Windows: the ANSI and OEM code pages of the process, through UTF-16.

#include "windows_support.h"
#include "platform/text.h"
#include "wide_text.h"

namespace platform {
namespace {

// Bytes of a code page as UTF-16; false for bytes that are no text of it.
bool toWide(UINT codePage, std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) return false;
  wide.assign(static_cast<std::size_t>(size), L'\0');
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, &wide[0], size) == size;
}

bool codePageToUtf8(UINT codePage, std::string_view text, std::string& utf8) {
  std::wstring wide;
  if (!toWide(codePage, text, wide)) return false;
  utf8 = narrow(wide);
  return true;
}

}  // namespace

bool ansiToUtf8(std::string_view ansi, std::string& utf8) { return codePageToUtf8(CP_ACP, ansi, utf8); }

bool oemToUtf8(std::string_view oem, std::string& utf8) { return codePageToUtf8(CP_OEMCP, oem, utf8); }

bool utf8ToAnsi(std::string_view utf8, std::string& ansi) {
  ansi.clear();
  std::wstring wide;
  if (!widenExact(std::string(utf8), wide)) return false;
  // A program whose manifest declares UTF-8 as its ANSI code page gets the text as it is.
  if (GetACP() == CP_UTF8) {
    ansi.assign(utf8);
    return true;
  }
  ansi.clear();
  if (wide.empty()) return true;
  const int length = static_cast<int>(wide.size());
  // No best fit: a character the code page lacks must fail, not turn into a
  // look-alike ("ł" into "l") or a "?".
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr,
                                       &usedDefault);
  if (size <= 0 || usedDefault) return false;
  ansi.assign(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, &ansi[0], size, nullptr,
                          &usedDefault) == size &&
      !usedDefault)
    return true;
  ansi.clear();
  return false;
}

std::string fileNameKey(std::string_view utf8) {
  std::wstring wide = widen(std::string(utf8));
  if (!wide.empty()) CharUpperBuffW(&wide[0], static_cast<DWORD>(wide.size()));
  return narrow(wide);
}

}  // namespace platform
