// The running process's number, as the system gives it.
#pragma once

namespace platform {

// GetCurrentProcessId, getpid: names of temporaries carry it, so that a later
// run can tell a temporary of a process that has ended.
unsigned long currentProcessId() noexcept;

}  // namespace platform
