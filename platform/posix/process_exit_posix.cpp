// Ending the process on POSIX.
#include <cstdio>
#include <cstdlib>

#include "platform/process_exit.h"

namespace platform {

void exitProcess(std::uint32_t status) {
  std::fflush(nullptr);
  // exit(3) hands the parent status & 0377; passing the whole value keeps that
  // truncation in one place, the system's.
  std::exit(static_cast<int>(status));
}

}  // namespace platform
