// Standard streams on Windows: the C runtime's stdin, stdout and stderr.
#include <io.h>

#include <cstdio>

#include "system.h"

namespace platform::system {

bool streamIsTerminal(StandardStream stream) {
  FILE* file = stream == StandardStream::input ? stdin : stream == StandardStream::output ? stdout : stderr;
  return _isatty(_fileno(file)) != 0;
}

}  // namespace platform::system
