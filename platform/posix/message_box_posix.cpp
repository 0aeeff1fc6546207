// Message boxes on POSIX: a program without a window writes them to standard error.
#include <cstdio>

#include "system_message_box.h"

namespace platform {

int showSystemMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return writeMessageBoxToStandardError(text, caption, flags);
}

void writeStandardErrorBytes(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
