// The thread's last error, as GetLastError/SetLastError keep it, kept by the layer itself
// so that every system's half reports the same way.
#include "platform/win32_error.h"

namespace platform {
namespace {
thread_local Win32Error tLastError = kErrorSuccess;
}  // namespace

Win32Error lastError() noexcept { return tLastError; }
void setLastError(Win32Error code) noexcept { tLastError = code; }

}  // namespace platform
