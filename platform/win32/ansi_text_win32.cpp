// The system's ANSI code page (GetACP): conversions through UTF-16, and the
// character boundaries of its double-byte code pages.

#include "windows_support.h"
#include "platform/ansi_text.h"
#include "wide_text.h"

namespace platform {
namespace {

std::string narrowTo(UINT codePage, const std::wstring& wide, DWORD flags, BOOL* usedDefault) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, usedDefault);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), length, out.data(), size, nullptr, usedDefault);
  return out;
}

}  // namespace

std::string toAnsiTextAsCommandLine(std::string_view utf8) {
  return narrowTo(GetACP(), widen(std::string(utf8)), 0, nullptr);
}

std::size_t ansiTextPrefixLength(std::string_view ansi, std::size_t limit) {
  if (ansi.size() <= limit) return ansi.size();
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return utf8PrefixLength(ansi, limit);
  // Walk whole characters: a lead byte of a double-byte code page takes the next byte with it.
  std::size_t kept = 0;
  while (kept < limit) {
    const std::size_t next = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(ansi[kept])) ? kept + 2 : kept + 1;
    if (next > limit) break;
    kept = next;
  }
  return kept;
}

}  // namespace platform
