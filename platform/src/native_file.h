// The system's handle inside a platform::File, for the layer's own services (file times,
// files created relative to an open folder). Not part of the layer's interface.
#pragma once

#include "platform/file.h"

namespace platform {

class NativeFile {
 public:
  static File::NativeHandle handle(const File& file) noexcept { return file.handle_; }
  static File adopt(File::NativeHandle handle) noexcept { return File(handle); }
};

}  // namespace platform
