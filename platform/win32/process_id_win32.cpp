// The process's number on Windows.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/process_id.h"

namespace platform {

unsigned long currentProcessId() noexcept { return GetCurrentProcessId(); }

}  // namespace platform
