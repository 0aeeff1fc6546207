// The process's number on POSIX.
#include <unistd.h>

#include "platform/process_id.h"

namespace platform {

unsigned long currentProcessId() noexcept { return static_cast<unsigned long>(::getpid()); }

}  // namespace platform
