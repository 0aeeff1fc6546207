// The process itself: its end, its number, and how it meets limits the system reports
// by signal (process_exit.h, process_id.h, process_signals.h).
#include <cstdio>

#include "platform/process_exit.h"
#include "platform/process_id.h"
#include "platform/process_signals.h"
#include "system.h"

namespace platform {

void exitProcess(std::uint32_t status) {
  std::fflush(nullptr);
  system::endProcess(status);
}

unsigned long currentProcessId() noexcept { return system::currentProcessId(); }

void reportFileSizeLimitAsError() { system::reportFileSizeLimitAsError(); }

}  // namespace platform
