// Limits reported by signal, on POSIX.
#include <signal.h>

#include "platform/process_signals.h"

namespace platform {

void reportFileSizeLimitAsError() {
  // With SIGXFSZ ignored, write(2) past RLIMIT_FSIZE returns EFBIG instead.
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
