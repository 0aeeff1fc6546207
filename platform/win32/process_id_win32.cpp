// The process's number on Windows.

#include "windows_support.h"
#include "platform/process_id.h"

namespace platform {

unsigned long currentProcessId() noexcept { return GetCurrentProcessId(); }

}  // namespace platform
