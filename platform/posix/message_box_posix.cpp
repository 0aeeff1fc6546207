// Message boxes on POSIX: a program without a window writes them to standard error.
#include <cstdio>

#include "system.h"

namespace platform {

int system::showMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return writeMessageBoxToStandardError(text, caption, flags);
}

void system::writeStandardErrorBytes(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
