/*
 * Gathers small writes in one fixed buffer and passes them to the File in larger pieces: write
 * copies into it, reserve hands out space in it and flush writes what it holds. The first error
 * sticks, so every later call returns it without writing, and written_ counts the bytes the file
 * took.
 */
#include "platform/coalescing_writer.h"

#include <cstring>

namespace platform {

CoalescingWriter::CoalescingWriter(File& file, std::size_t capacity)
    : file_(file), buffer_(new char[capacity ? capacity : 1]), capacity_(capacity ? capacity : 1) {}

Win32Error CoalescingWriter::writeOut(const char* data, std::size_t size) {
  std::size_t done = 0;
  Win32Error e = file_.write(data, size, done);
  written_ += done;
  if (e == kErrorSuccess && done != size) e = kErrorWriteFault;  // a short write without an error number
  if (e != kErrorSuccess) error_ = e;
  return e;
}

Win32Error CoalescingWriter::write(const void* data, std::size_t size) {
  if (error_ != kErrorSuccess) return error_;
  const char* p = static_cast<const char*>(data);
  if (used_ + size <= capacity_) {
    std::memcpy(buffer_.get() + used_, p, size);
    used_ += size;
    return kErrorSuccess;
  }
  // With capacity 8, 5 bytes held and 10 arriving, the 5 are flushed, then the 10 go straight to
  // the file.
  if (Win32Error e = flush()) return e;
  if (size >= capacity_) return writeOut(p, size);  // too big to be worth copying
  std::memcpy(buffer_.get(), p, size);
  used_ = size;
  return kErrorSuccess;
}

Win32Error CoalescingWriter::reserve(std::size_t size, char*& space) {
  if (error_ != kErrorSuccess) return error_;
  if (size > capacity_) return kErrorInvalidParameter;
  // Space is handed out without advancing used_.
  if (capacity_ - used_ < size) {
    if (Win32Error e = flush()) return e;
  }
  space = buffer_.get() + used_;
  return kErrorSuccess;
}

Win32Error CoalescingWriter::flush() {
  if (error_ != kErrorSuccess) return error_;
  if (used_ == 0) return kErrorSuccess;
  const std::size_t n = used_;
  // The count is cleared before writing, so a failed write drops the held bytes; the stored error_
  // then refuses all later calls.
  used_ = 0;
  return writeOut(buffer_.get(), n);
}

}  // namespace platform
