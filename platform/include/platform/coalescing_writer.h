// Writes to an open file through a buffer, so that many small pieces reach the
// disk as few large writes.
//
// A failed or short write of the buffer is reported by the write() or flush()
// call that caused it, and every later call reports the same error: nothing
// that was handed in is silently lost. flush() must be called (and checked)
// before the file is closed; the destructor drops what it has not written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

class CoalescingWriter {
 public:
  // Default: 64 KiB, a size that keeps the buffer in the ordinary heap.
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;

  explicit CoalescingWriter(File& file, std::size_t capacity = kDefaultCapacity);
  CoalescingWriter(const CoalescingWriter&) = delete;
  CoalescingWriter& operator=(const CoalescingWriter&) = delete;

  // Accepts `size` bytes. Returns kErrorSuccess when they are buffered or
  // written, else the error of the write that failed.
  Win32Error write(const void* data, std::size_t size);

  // Room for `size` more bytes inside the buffer, so that a producer can fill
  // it in place instead of copying; what is buffered is written out first when
  // the room is short. Follow with commit(n), n <= size, of the bytes filled.
  // `size` above the capacity gives kErrorInvalidParameter.
  Win32Error reserve(std::size_t size, char*& space);
  void commit(std::size_t size) noexcept { used_ += size; }

  // Writes what is buffered.
  Win32Error flush();

  // Bytes that reached the file so far.
  std::uint64_t bytesWritten() const noexcept { return written_; }

 private:
  Win32Error writeOut(const char* data, std::size_t size);

  File& file_;
  std::unique_ptr<char[]> buffer_;  // left uninitialised: only written bytes are read
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;
  Win32Error error_ = kErrorSuccess;
};

}  // namespace platform
