/*
 * Buffers one entry's bytes in memory chunks whose capacity is drawn from a shared atomic budget,
 * and moves to a temporary file once the budget or memory gives no chunk. write fills chunks in
 * order; when it cannot get one, spill copies the held chunks to the file, returns their budget,
 * and every later write appends to the file. replay hands the bytes back in the same order, from
 * the chunks or by reading the file from its start.
 */
#include "SpillBuffer.h"

#include <algorithm>
#include <new>

#include "platform/file_system.h"

namespace parcelkit {

// On failure compare_exchange_weak reloads `seen`, so a racing take or giveBack, or a spurious
// failure, just retries; the loop ends with false once fewer than `size` bytes are left.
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
  // Returns the chunks' budget before the temporary file is closed and deleted.
  freeChunks();
  if (file_.isOpen()) {
    file_.close();
    platform::deleteFile(fileName_);
  }
}

void SpillBuffer::freeChunks() {
  budget_.giveBack(held_);
  held_ = 0;
  chunks_.clear();
  lastUsed_ = 0;
}

bool SpillBuffer::write(const unsigned char* data, std::size_t size) {
  // Once the file is open, every byte goes there, after the spilled chunks.
  while (!file_.isOpen() && size > 0) {
    if (chunks_.empty() || lastUsed_ == chunks_.back().capacity) {
      // Example: first write of 5000 bytes gives wanted 8192 and capacity 8192; a later 100-byte
      // write with 8192 held gives max(4096, 8192) = 8192.
      const std::size_t wanted = (std::min(size, kChunk) + kSmallStep - 1) / kSmallStep * kSmallStep;
      const std::size_t capacity = std::min(kChunk, std::max(wanted, held_));
      std::unique_ptr<unsigned char[]> chunk;
      if (budget_.take(capacity)) {
        chunk.reset(new (std::nothrow) unsigned char[capacity]);
        if (!chunk) budget_.giveBack(capacity);
      }
      // No room left in the budget (or in memory): the rest goes to the file.
      if (!chunk) break;
      // push_back may throw; the chunk is freed by its unique_ptr and its budget returned.
      try {
        chunks_.push_back(Chunk{std::move(chunk), capacity});
      } catch (const std::bad_alloc&) {
        budget_.giveBack(capacity);
        return false;
      }
      held_ += capacity;
      lastUsed_ = 0;
    }
    const std::size_t piece = std::min(size, chunks_.back().capacity - lastUsed_);
    std::copy_n(data, piece, chunks_.back().data.get() + lastUsed_);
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
    // Only the last chunk is partly filled; the others are full.
    const std::size_t used = i + 1 == chunks_.size() ? lastUsed_ : chunks_[i].capacity;
    std::size_t written = 0;
    if (file_.write(chunks_[i].data.get(), used, written) != platform::kErrorSuccess) return false;
  }
  freeChunks();
  return true;
}

bool SpillBuffer::replay(bool (*sink)(void*, const unsigned char*, std::size_t), void* context) {
  if (!file_.isOpen()) {
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      const std::size_t used = i + 1 == chunks_.size() ? lastUsed_ : chunks_[i].capacity;
      if (used > 0 && !sink(context, chunks_[i].data.get(), used)) return false;
    }
    return true;
  }
  constexpr std::size_t kBlock = 64 * 1024;
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kBlock]);
  // The file position is at its end after the writes, so it is rewound first.
  if (!block || file_.seek(0, platform::SeekOrigin::begin) != platform::kErrorSuccess) return false;
  for (;;) {
    std::size_t got = 0;
    if (file_.read(block.get(), kBlock, got) != platform::kErrorSuccess) return false;
    if (got == 0) return true;
    if (!sink(context, block.get(), got)) return false;
  }
}

}  // namespace parcelkit
