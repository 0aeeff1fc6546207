// The process on POSIX: exit(3), getpid(2), SIGXFSZ, and whether another process runs.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "posix_support.h"
#include "system.h"

namespace platform {

void system::endProcess(std::uint32_t status) {
  // exit(3) hands the parent status & 0377; passing the whole value keeps that
  // truncation in one place, the system's.
  std::exit(static_cast<int>(status));
}

unsigned long system::currentProcessId() noexcept { return static_cast<unsigned long>(::getpid()); }

void system::reportFileSizeLimitAsError() {
  // With SIGXFSZ ignored, write(2) past RLIMIT_FSIZE returns EFBIG instead.
  ::signal(SIGXFSZ, SIG_IGN);
}

bool processHasEnded(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace platform
