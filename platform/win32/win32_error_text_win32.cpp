// The system's message texts on Windows, from its own message table.
#include "windows_support.h"
#include "platform/win32_error.h"
#include "system.h"

namespace platform {

// The text as the system gives it, its CR LF and any "%1" inserts included.
bool system::systemMessageText(Win32Error code, std::string& text) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const ScopedLocalMemory owned(buffer);
  if (length == 0 || buffer == nullptr) return false;
  text = narrow(std::wstring(buffer, length));
  return true;
}

}  // namespace platform
