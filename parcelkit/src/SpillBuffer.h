// The deflated data of one entry while it waits for its turn to be written:
// held in memory while the budget that all waiting entries share has room, and
// in a temporary file from there on, so that any number of entries of any size
// cost no more memory together than the budget.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

namespace parcelkit {

// Bytes that the spill buffers of one run may hold in memory together.
class SpillBudget {
 public:
  explicit SpillBudget(std::size_t bytes) : left_(bytes) {}
  // Takes `size` bytes when that many are left.
  bool take(std::size_t size);
  void giveBack(std::size_t size) { left_ += size; }

 private:
  std::atomic<std::size_t> left_;
};

class SpillBuffer {
 public:
  // Makes the temporary file: creates it new and gives its name.
  using FileMaker = std::function<platform::Win32Error(platform::File& file, std::string& name)>;

  SpillBuffer(SpillBudget& budget, FileMaker makeFile);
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
  // Memory is taken in chunks: no buffer grows by copying itself, and the
  // budget is counted in what is really held. A chunk is as large as the write
  // that needs it (in steps of kSmallStep), but no smaller than all the chunks
  // before it together and no larger than kChunk: most entries deflate to a
  // few kilobytes in one write, and a large one soon takes whole kChunks.
  static constexpr std::size_t kChunk = 64 * 1024;
  static constexpr std::size_t kSmallStep = 4 * 1024;
  struct Chunk {
    std::unique_ptr<unsigned char[]> data;
    std::size_t capacity;
  };

  bool spill();
  void freeChunks();

  SpillBudget& budget_;
  FileMaker makeFile_;
  std::vector<Chunk> chunks_;
  std::size_t held_ = 0;      // the chunks' capacity, taken from the budget
  std::size_t lastUsed_ = 0;  // bytes used in the last chunk
  platform::File file_;
  std::string fileName_;
};

}  // namespace parcelkit
