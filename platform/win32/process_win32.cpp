// The process on Windows: ExitProcess hands the parent the whole status.

#include "windows_support.h"
#include "system.h"

namespace platform {

void system::endProcess(std::uint32_t status) { ExitProcess(status); }

unsigned long system::currentProcessId() noexcept { return GetCurrentProcessId(); }

// A write beyond a quota fails with the write's own error; no signal to change.
void system::reportFileSizeLimitAsError() {}

}  // namespace platform
