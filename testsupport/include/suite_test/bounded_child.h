// Running a piece of a test that might block for ever or read without end (a
// FIFO, /dev/zero) in a copy of the test process that cannot take the machine
// with it. POSIX only.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "suite_test/process.h"

namespace suite_test {

// Runs `body` in a copy of this process that is ended by SIGALRM if it is
// still running after `watchdogSeconds` and whose address space may grow by
// about 1 GiB only, so an endless read fails instead of filling the memory.
// Returns what `body` returned, or -1 when the copy did not end normally
// (blocked, or out of memory). The watchdog only stops a run that would never
// end; the tests do not measure time with it.
inline int runBoundedChild(const std::function<int()>& body, unsigned watchdogSeconds = 60) {
  return runLimitedChild(1ull << 40, [&body, watchdogSeconds] {
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    if (pages > 0) {
      const rlim_t limit =
          static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (1ull << 30);
      const struct rlimit space { limit, limit };
      ::setrlimit(RLIMIT_AS, &space);
    }
    ::alarm(watchdogSeconds);
    return body();
  });
}

}  // namespace suite_test
