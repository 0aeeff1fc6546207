// Hands the pages of the archive's view that an extraction has gone past back
// to the system, a few megabytes at a time, so that extracting a large archive
// holds no more of it in the process than the entries under way. Entries
// stored out of order only make a page be read again.
#pragma once

#include <cstdint>

#include "platform/mapped_file.h"

namespace parcelkit {

class ViewRelease {
 public:
  explicit ViewRelease(const platform::MappedFile* map = nullptr) : map_(map) {}
  void reset(const platform::MappedFile* map) {
    map_ = map;
    releasedTo_ = 0;
  }
  // The extraction has used the view up to `end`.
  void passed(std::uint64_t end) {
    if (!map_ || end < releasedTo_ + kStep) return;
    map_->release(releasedTo_, end - releasedTo_);
    releasedTo_ = end;
  }

 private:
  static constexpr std::uint64_t kStep = 4 * 1024 * 1024;
  const platform::MappedFile* map_;
  std::uint64_t releasedTo_ = 0;
};

}  // namespace parcelkit
