// The deflated data of one entry while it waits for its turn to be written:
// held in memory up to a bound, and in a temporary file from there on, so that
// an entry of any size costs no more memory than the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace parcelkit {

class SpillBuffer {
 public:
  // Makes the temporary file: creates it new and gives its name.
  using FileMaker = std::function<platform::Win32Error(platform::File& file, std::string& name)>;

  SpillBuffer(std::size_t memoryBound, FileMaker makeFile);
  ~SpillBuffer();
  SpillBuffer(const SpillBuffer&) = delete;
  SpillBuffer& operator=(const SpillBuffer&) = delete;

  // Appends; false when memory or the temporary file fails.
  bool write(const unsigned char* data, std::size_t size);
  // Hands everything written, in order, to `sink`; false when reading back or
  // the sink fails.
  bool replay(bool (*sink)(void* context, const unsigned char* data, std::size_t size), void* context);
  // Whether data went to the temporary file.
  bool spilled() const { return file_.isOpen(); }

 private:
  std::size_t memoryBound_;
  FileMaker makeFile_;
  std::vector<unsigned char> memory_;
  platform::File file_;
  std::string fileName_;
};

}  // namespace parcelkit
