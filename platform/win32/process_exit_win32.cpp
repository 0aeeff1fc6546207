// Ending the process on Windows: the whole status reaches the parent.

#include <cstdio>

#include "windows_support.h"
#include "platform/process_exit.h"

namespace platform {

void exitProcess(std::uint32_t status) {
  std::fflush(nullptr);
  ExitProcess(status);
}

}  // namespace platform
