// The error box after a failed call to the service manager.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32_error.h"

namespace svcwright {

// The composed text must fit this many bytes, its terminator included.
constexpr std::size_t kInstallErrorLimit = 4096;

// "<prefix> <system text> (<code as signed decimal>)". A text that would not
// fit kInstallErrorLimit loses the end of its system text, so the prefix and
// the code in parentheses always show; only a prefix too long by itself is cut.
std::string formatInstallError(const std::string& prefix, const std::string& systemText,
                               platform::Win32Error code);

// The system's text for `code` with its CR LF, or, for a number the system has
// no text for, "The system cannot find message text for message number 0x<hex>.\r\n".
std::string installErrorSystemText(platform::Win32Error code);

// Shows the composed error box and ends the process with `code`.
[[noreturn]] void ReportInstallError(const char* prefix, platform::Win32Error code);

}  // namespace svcwright
