// Ending the process on Windows: the whole status reaches the parent.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>

#include "platform/process_exit.h"

namespace platform {

void exitProcess(std::uint32_t status) {
  std::fflush(nullptr);
  ExitProcess(status);
}

}  // namespace platform
