// Code pages on Windows: UTF-8 inside the suite, UTF-16 at the system's edge, and the
// process's ANSI and OEM code pages converted through UTF-16.

#include "windows_support.h"
#include "system.h"

namespace platform {
namespace {

// Bytes of `codePage` as UTF-16; with MB_ERR_INVALID_CHARS in `flags`, false for bytes
// that are no text of it instead of replacement characters.
bool toWide(UINT codePage, std::string_view text, DWORD flags, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
  if (size <= 0) return false;
  wide.assign(static_cast<std::size_t>(size), L'\0');
  return MultiByteToWideChar(codePage, flags, text.data(), length, &wide[0], size) == size;
}

// UTF-16 in `codePage`; empty when it cannot be converted. `usedDefault`, where given,
// tells whether a character the code page lacks was replaced.
std::string fromWide(UINT codePage, std::wstring_view wide, DWORD flags, BOOL* usedDefault) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, usedDefault);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, flags, wide.data(), length, &text[0], size, nullptr, usedDefault) != size)
    return {};
  return text;
}

}  // namespace

std::wstring widen(std::string_view utf8) {
  std::wstring wide;
  toWide(CP_UTF8, utf8, 0, wide);
  return wide;
}

bool widenExact(std::string_view utf8, std::wstring& wide) {
  return toWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS, wide);
}

std::string narrow(std::wstring_view utf16) { return fromWide(CP_UTF8, utf16, 0, nullptr); }

bool system::codePageToUtf8(CodePage page, std::string_view text, std::string& utf8) {
  std::wstring wide;
  if (!toWide(page == CodePage::ansi ? CP_ACP : CP_OEMCP, text, MB_ERR_INVALID_CHARS, wide)) return false;
  utf8 = narrow(wide);
  return true;
}

bool system::utf8ToAnsiExactly(std::string_view utf8, std::string& ansi) {
  std::wstring wide;
  if (!widenExact(utf8, wide)) return false;
  // A program whose manifest declares UTF-8 as its ANSI code page gets the text as it is.
  if (GetACP() == CP_UTF8) {
    ansi.assign(utf8);
    return true;
  }
  // No best fit: a character the code page lacks must fail, not turn into a
  // look-alike ("ł" into "l") or a "?".
  BOOL usedDefault = FALSE;
  ansi = fromWide(CP_ACP, wide, WC_NO_BEST_FIT_CHARS, &usedDefault);
  return wide.empty() || (!ansi.empty() && !usedDefault);
}

std::string system::utf8ToAnsiAsCommandLine(std::string_view utf8) {
  return fromWide(GetACP(), widen(utf8), 0, nullptr);
}

bool system::ansiCodePageIsUtf8() { return GetACP() == CP_UTF8; }

bool system::ansiLeadByte(unsigned char byte) { return IsDBCSLeadByteEx(GetACP(), byte) != 0; }

std::string system::fileNameKey(std::string_view utf8) {
  std::wstring wide = widen(utf8);
  if (!wide.empty()) CharUpperBuffW(&wide[0], static_cast<DWORD>(wide.size()));
  return narrow(wide);
}

}  // namespace platform
