// The parts of an open file that every system shares: ownership moves with the handle,
// and the last owner closes it.
#include <utility>

#include "platform/file.h"

namespace platform {

File::~File() { close(); }

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

}  // namespace platform
