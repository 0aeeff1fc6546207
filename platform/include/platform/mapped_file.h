// A read-only view of an open file's bytes, so that readers take them straight
// from the system's cache instead of copying them out with reads.
//
// The view covers the file as long as it was when mapped; bytes past that are
// read from the file as before. Where the system cannot map the file (an
// empty file, a pipe or device, a file larger than the address space leaves
// room for, on POSIX a file others may write) map fails and the caller reads
// the file instead.
//
// On POSIX a file that another process truncates while it is mapped takes the
// lost pages with it: touching them raises SIGBUS, and advisory locks cannot
// refuse that writer. So only a file that no other user may write is mapped
// (owned by the process's effective user, not writable by its group or others);
// any other fails with kErrorNotSupported and is read. What remains is the
// owner (or root) cutting the file short in place while this process reads it.
// On Windows a mapped file cannot be truncated while the view exists: the other
// writer's SetEndOfFile fails instead.
#pragma once

#include <cstdint>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps all of `file` (open for reading), releasing any earlier view. On
  // failure nothing is mapped. The file may be closed afterwards; the view stays.
  Win32Error map(const File& file);
  bool isMapped() const noexcept { return view_ != nullptr; }
  std::uint64_t size() const noexcept { return size_; }
  // The `length` bytes at `offset`, or null when any of them lies outside the view.
  const unsigned char* bytesAt(std::uint64_t offset, std::uint64_t length) const noexcept;
  // Lets the system take the whole pages of a range out of this process (they
  // stay in its cache and come back when read again), so that a walk through a
  // large view holds only what it is reading. Where the system has no such
  // call (Windows keeps the view in the working set until it trims it) nothing is done.
  void release(std::uint64_t offset, std::uint64_t length) const noexcept;
  void unmap() noexcept;

 private:
  const unsigned char* view_ = nullptr;
  std::uint64_t size_ = 0;
  std::intptr_t mapping_ = 0;
};

}  // namespace platform
