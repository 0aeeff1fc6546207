// Writes to an open file through a buffer, so that many small pieces reach the
// disk as few large writes.
//
// A failed or short write of the buffer is reported by the write() or flush()
// call that caused it, and every later call reports the same error: nothing
// that was handed in is silently lost. flush() must be called (and checked)
// before the file is closed; the destructor drops what it has not written.
//
// With Overlap::background a second thread writes each full buffer while the
// producer fills the next one, so producing the data and copying it into the
// file system run side by side. Nothing is written after a failed or short
// write; the error is reported by the first reserve(), write(), flush() or
// settle() after the write that failed, and flush() reports it at the latest.
// The writer is used from one thread at a time, as in the other mode.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

class CoalescingWriter {
 public:
  // Default: 64 KiB, a size that keeps the buffer in the ordinary heap.
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;

  enum class Overlap { none, background };

  explicit CoalescingWriter(File& file, std::size_t capacity = kDefaultCapacity, Overlap overlap = Overlap::none);
  ~CoalescingWriter();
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

  // Writes what is buffered (and, in the background, waits until every write
  // handed over is done).
  Win32Error flush();

  // Waits for the write in flight, hands nothing new over, and reports the
  // error state: whether anything written so far failed.
  Win32Error settle();

  // Bytes that reached the file so far.
  std::uint64_t bytesWritten() const noexcept { return written_; }

 private:
  Win32Error writeOut(const char* data, std::size_t size);
  Win32Error send();
  Win32Error handOver();
  void writeInBackground();

  File& file_;
  std::unique_ptr<char[]> buffers_[2];  // left uninitialised: only written bytes are read
  int current_ = 0;                     // the buffer being filled
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<Win32Error> error_{kErrorSuccess};  // set by whichever thread writes

  // Background mode: the buffer handed to the writing thread (null while it is
  // idle) and the request to stop, guarded by mutex_.
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* handed_ = nullptr;
  std::size_t handedSize_ = 0;
  bool stopping_ = false;
};

}  // namespace platform
