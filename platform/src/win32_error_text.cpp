// The texts of Win32 error numbers: the system's own where it has them, else the
// suite's list, whose texts are the ones Windows gives, so messages read the same
// everywhere (POSIX has no table; Wine's lacks the Windows Sockets numbers).
#include "platform/win32_error.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "system.h"

namespace platform {
namespace {

struct MessageEntry {
  Win32Error code;
  const char* text;  // without the trailing CR LF
};

// From the one list of numbers, in its order (by code, for binary search).
constexpr MessageEntry kMessages[] = {
#define PLATFORM_WIN32_ERROR_MESSAGE(name, value, text) {value, text},
    PLATFORM_WIN32_ERRORS(PLATFORM_WIN32_ERROR_MESSAGE)
#undef PLATFORM_WIN32_ERROR_MESSAGE
};

constexpr bool sortedByCode() {
  for (std::size_t i = 1; i < std::size(kMessages); ++i) {
    if (kMessages[i - 1].code >= kMessages[i].code) return false;
  }
  return true;
}
static_assert(sortedByCode(), "PLATFORM_WIN32_ERRORS must be sorted by value, each value once");

const MessageEntry* findMessage(Win32Error code) {
  auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                             [](const MessageEntry& e, Win32Error c) { return e.code < c; });
  return (it != std::end(kMessages) && it->code == code) ? it : nullptr;
}

}  // namespace

bool systemMessage(Win32Error code, std::string& text) {
  if (system::systemMessageText(code, text)) return true;
  const MessageEntry* e = findMessage(code);
  if (!e) return false;
  text = e->text;
  text += "\r\n";
  return true;
}

}  // namespace platform
