#include "platform/coalescing_writer.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace platform {

CoalescingWriter::CoalescingWriter(File& file, std::size_t capacity, Overlap overlap)
    : file_(file), capacity_(capacity ? capacity : 1) {
  buffers_[0].reset(new char[capacity_]);
  if (overlap == Overlap::background) {
    buffers_[1].reset(new char[capacity_]);
    try {
      worker_ = std::thread(&CoalescingWriter::writeInBackground, this);
    } catch (const std::system_error&) {
      buffers_[1].reset();  // no thread to be had: write in the caller's thread
    }
  }
}

CoalescingWriter::~CoalescingWriter() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();  // a write in flight completes first
}

Win32Error CoalescingWriter::writeOut(const char* data, std::size_t size) {
  std::size_t done = 0;
  Win32Error e = file_.write(data, size, done);
  if (e == kErrorSuccess && done != size) e = kErrorWriteFault;  // a short write without an error number
  written_ += done;
  if (e != kErrorSuccess) error_ = e;
  return e;
}

void CoalescingWriter::writeInBackground() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return handed_ != nullptr || stopping_; });
    if (!handed_) return;
    const char* data = handed_;
    const std::size_t size = handedSize_;
    const bool failed = error_ != kErrorSuccess;
    lock.unlock();
    if (!failed) writeOut(data, size);  // nothing follows a failed write
    lock.lock();
    handed_ = nullptr;
    changed_.notify_all();
  }
}

// Gives the buffer being filled to the writing thread once it is idle, and
// fills the other one from now on.
Win32Error CoalescingWriter::handOver() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return handed_ == nullptr; });
  if (Win32Error e = error_) return e;
  handed_ = buffers_[current_].get();
  handedSize_ = used_;
  lock.unlock();
  changed_.notify_all();
  current_ ^= 1;
  used_ = 0;
  return kErrorSuccess;
}

Win32Error CoalescingWriter::send() {
  const std::size_t n = used_;
  if (worker_.joinable()) return handOver();
  used_ = 0;
  return writeOut(buffers_[0].get(), n);
}

Win32Error CoalescingWriter::settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return handed_ == nullptr; });
  return error_;
}

Win32Error CoalescingWriter::write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  if (worker_.joinable()) {
    // Every piece goes through the buffers, so that the order of writes holds.
    while (size > 0) {
      char* space = nullptr;
      const std::size_t piece = std::min(size, capacity_);
      if (Win32Error e = reserve(piece, space)) return e;
      std::memcpy(space, p, piece);
      commit(piece);
      p += piece;
      size -= piece;
    }
    return error_;
  }
  if (Win32Error e = error_) return e;
  if (used_ + size <= capacity_) {
    std::memcpy(buffers_[0].get() + used_, p, size);
    used_ += size;
    return kErrorSuccess;
  }
  if (Win32Error e = flush()) return e;
  if (size >= capacity_) return writeOut(p, size);  // too big to be worth copying
  std::memcpy(buffers_[0].get(), p, size);
  used_ = size;
  return kErrorSuccess;
}

Win32Error CoalescingWriter::reserve(std::size_t size, char*& space) {
  if (Win32Error e = error_) return e;
  if (size > capacity_) return kErrorInvalidParameter;
  if (capacity_ - used_ < size) {
    if (Win32Error e = send()) return e;
  }
  space = buffers_[current_].get() + used_;
  return kErrorSuccess;
}

Win32Error CoalescingWriter::flush() {
  if (worker_.joinable()) {
    if (used_ > 0) {
      if (Win32Error e = handOver()) return e;
    }
    return settle();
  }
  if (Win32Error e = error_) return e;
  if (used_ == 0) return kErrorSuccess;
  return send();
}

}  // namespace platform
