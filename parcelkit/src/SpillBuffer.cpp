#include "SpillBuffer.h"

#include <memory>
#include <new>

#include "platform/file_system.h"

namespace parcelkit {

SpillBuffer::SpillBuffer(std::size_t memoryBound, FileMaker makeFile)
    : memoryBound_(memoryBound), makeFile_(std::move(makeFile)) {}

SpillBuffer::~SpillBuffer() {
  if (file_.isOpen()) {
    file_.close();
    platform::deleteFile(fileName_);
  }
}

bool SpillBuffer::write(const unsigned char* data, std::size_t size) {
  if (!file_.isOpen() && memory_.size() + size <= memoryBound_) {
    try {
      memory_.insert(memory_.end(), data, data + size);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  if (!file_.isOpen()) {
    // What is held in memory goes first, so that the file holds the data in order.
    if (makeFile_(file_, fileName_) != platform::kErrorSuccess) return false;
    std::size_t written = 0;
    if (!memory_.empty() && file_.write(memory_.data(), memory_.size(), written) != platform::kErrorSuccess) {
      return false;
    }
    std::vector<unsigned char>().swap(memory_);
  }
  std::size_t written = 0;
  return file_.write(data, size, written) == platform::kErrorSuccess;
}

bool SpillBuffer::replay(bool (*sink)(void*, const unsigned char*, std::size_t), void* context) {
  if (!file_.isOpen()) return memory_.empty() || sink(context, memory_.data(), memory_.size());
  constexpr std::size_t kBlock = 64 * 1024;
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kBlock]);
  if (!block || file_.seek(0, platform::SeekOrigin::begin) != platform::kErrorSuccess) return false;
  for (;;) {
    std::size_t got = 0;
    if (file_.read(block.get(), kBlock, got) != platform::kErrorSuccess) return false;
    if (got == 0) return true;
    if (!sink(context, block.get(), got)) return false;
  }
}

}  // namespace parcelkit
