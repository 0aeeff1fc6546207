// Standard streams on POSIX: descriptors 0, 1 and 2.
#include <unistd.h>

#include "system.h"

namespace platform::system {

bool streamIsTerminal(StandardStream stream) {
  const int fd = stream == StandardStream::input    ? STDIN_FILENO
                 : stream == StandardStream::output ? STDOUT_FILENO
                                                    : STDERR_FILENO;
  return ::isatty(fd) != 0;
}

}  // namespace platform::system
