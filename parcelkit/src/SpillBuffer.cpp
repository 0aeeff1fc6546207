#include "SpillBuffer.h"

#include <algorithm>
#include <new>

#include "platform/file_system.h"

namespace parcelkit {

bool SpillBudget::take(std::size_t size) {
  std::size_t seen = left_.load();
  while (seen >= size) {
    if (left_.compare_exchange_weak(seen, seen - size)) return true;
  }
  return false;
}

SpillBuffer::SpillBuffer(SpillBudget& budget, FileMaker makeFile)
    : budget_(budget), makeFile_(std::move(makeFile)) {}

SpillBuffer::~SpillBuffer() {
  freeChunks();
  if (file_.isOpen()) {
    file_.close();
    platform::deleteFile(fileName_);
  }
}

void SpillBuffer::freeChunks() {
  budget_.giveBack(chunks_.size() * kChunk);
  chunks_.clear();
  lastUsed_ = kChunk;
}

bool SpillBuffer::write(const unsigned char* data, std::size_t size) {
  while (!file_.isOpen() && size > 0) {
    if (lastUsed_ == kChunk) {
      std::unique_ptr<unsigned char[]> chunk;
      if (budget_.take(kChunk)) {
        chunk.reset(new (std::nothrow) unsigned char[kChunk]);
        if (!chunk) budget_.giveBack(kChunk);
      }
      // No room left in the budget (or in memory): the rest goes to the file.
      if (!chunk) break;
      try {
        chunks_.push_back(std::move(chunk));
      } catch (const std::bad_alloc&) {
        budget_.giveBack(kChunk);
        return false;
      }
      lastUsed_ = 0;
    }
    const std::size_t piece = std::min(size, kChunk - lastUsed_);
    std::copy_n(data, piece, chunks_.back().get() + lastUsed_);
    lastUsed_ += piece;
    data += piece;
    size -= piece;
  }
  if (size == 0) return true;
  if (!file_.isOpen() && !spill()) return false;
  std::size_t written = 0;
  return file_.write(data, size, written) == platform::kErrorSuccess;
}

bool SpillBuffer::spill() {
  // What is held in memory goes first, so that the file holds the data in order.
  if (makeFile_(file_, fileName_) != platform::kErrorSuccess) return false;
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const std::size_t used = i + 1 == chunks_.size() ? lastUsed_ : kChunk;
    std::size_t written = 0;
    if (file_.write(chunks_[i].get(), used, written) != platform::kErrorSuccess) return false;
  }
  freeChunks();
  return true;
}

bool SpillBuffer::replay(bool (*sink)(void*, const unsigned char*, std::size_t), void* context) {
  if (!file_.isOpen()) {
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      const std::size_t used = i + 1 == chunks_.size() ? lastUsed_ : kChunk;
      if (used > 0 && !sink(context, chunks_[i].get(), used)) return false;
    }
    return true;
  }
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
