// MappedFile's system calls on POSIX: a shared read-only mmap of the descriptor.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "posix_support.h"
#include "system.h"

namespace platform::system {

Win32Error mapFileView(File::NativeHandle handle, std::uint64_t size, const unsigned char*& view,
                       std::intptr_t& mapping) {
  const int fd = static_cast<int>(handle);
  // Another user who may write the file could cut it short under the view and kill
  // this process with SIGBUS: such a file is read, not mapped.
  struct stat st;
  if (fstat(fd, &st) != 0) return errorFromErrno(errno);
  if (st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return kErrorNotSupported;
  void* at = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) return errorFromErrno(errno);
  // Readers go through the file front to back: the system may read ahead further.
  madvise(at, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
  view = static_cast<const unsigned char*>(at);
  mapping = 0;
  return kErrorSuccess;
}

void releaseViewPages(const unsigned char* view, std::uint64_t offset, std::uint64_t length) noexcept {
  // Only pages wholly inside the range: the ones at its ends may hold bytes of others.
  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t first = (offset + page - 1) / page * page;
  const std::uint64_t end = (offset + length) / page * page;
  if (end > first) {
    madvise(const_cast<unsigned char*>(view) + first, static_cast<std::size_t>(end - first), MADV_DONTNEED);
  }
}

void unmapFileView(const unsigned char* view, std::uint64_t size, std::intptr_t) noexcept {
  munmap(const_cast<unsigned char*>(view), static_cast<std::size_t>(size));
}

}  // namespace platform::system
