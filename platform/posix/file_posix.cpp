// File's primitives on POSIX: open(2) flags for the dispositions, flock(2) for sharing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "posix_support.h"
#include "platform/file.h"
#include "system.h"

namespace platform {
namespace {

int descriptor(File::NativeHandle handle) { return static_cast<int>(handle); }

int accessFlags(FileAccess access) {
  switch (access) {
    case FileAccess::read: return O_RDONLY;
    case FileAccess::write: return O_WRONLY;
    case FileAccess::readWrite: return O_RDWR;
  }
  return O_RDONLY;
}

// Takes the lock that stands for the share mode; a lock held elsewhere is a
// sharing violation at once, never a wait.
Win32Error lockForShare(int fd, FileShare share) {
  if (share == FileShare::readWriteUnlocked) return kErrorSuccess;
  int op = (share == FileShare::none ? LOCK_EX : LOCK_SH) | LOCK_NB;
  if (retryOnInterrupt([&] { return ::flock(fd, op); }) == 0) return kErrorSuccess;
  return errno == EWOULDBLOCK ? kErrorSharingViolation : errorFromErrno(errno);
}

// Opens without waiting: a FIFO or a device opens at once (or fails) instead
// of blocking until a peer appears. Reads and writes block as usual afterwards.
int openRetrying(const char* path, int flags, mode_t mode = 0) {
  const int fd = retryOnInterrupt([&] { return ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode); });
  if (fd >= 0 && !(flags & O_NONBLOCK)) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the directory entry of an existing file so that a new one can take
// its name. A file that another holder keeps without sharing is left alone.
Win32Error removeForReplace(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? kErrorSuccess : errorFromErrnoForPath(errno, path);
  if (S_ISDIR(st.st_mode)) return kErrorAccessDenied;
  if (S_ISREG(st.st_mode)) {
    int fd = openRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
      Win32Error locked = lockForShare(fd, FileShare::none);
      ::close(fd);
      if (locked != kErrorSuccess) return locked;
    }
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errorFromErrnoForPath(errno, path);
  return kErrorSuccess;
}

}  // namespace

Win32Error system::openFile(const std::string& path, FileAccess access, FileShare share,
                            FileDisposition disposition, FileLinks links, NewFileWriters writers,
                            File::NativeHandle& handle) {
  // openRetrying opens without waiting and then restores blocking reads and writes.
  const int base = accessFlags(access) | (links == FileLinks::noFollow ? O_NOFOLLOW : 0);
  const mode_t mode = writers == NewFileWriters::ownerOnly ? 0644 : 0666;  // narrowed by the umask
  int fd = -1;
  switch (disposition) {
    case FileDisposition::createNew:
      fd = openRetrying(path.c_str(), base | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
      if (fd < 0 && errno == EEXIST)
        return isDirectory(path) ? kErrorAccessDenied : kErrorFileExists;
      break;
    case FileDisposition::createAlways:
      fd = openRetrying(path.c_str(), base | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
      if (fd < 0 && errno == EEXIST) {
        if (Win32Error removed = removeForReplace(path)) return removed;
        fd = openRetrying(path.c_str(), base | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
      }
      break;
    case FileDisposition::openExisting: fd = openRetrying(path.c_str(), base); break;
    case FileDisposition::openAlways: fd = openRetrying(path.c_str(), base | O_CREAT, mode); break;
    case FileDisposition::truncateExisting:
      // Truncate only once the lock is ours, so a holder without sharing loses nothing.
      fd = openRetrying(path.c_str(), base);
      break;
    case FileDisposition::createOrTruncate: fd = openRetrying(path.c_str(), base | O_CREAT, mode); break;
  }
  if (fd < 0) {
    int err = errno;
    return err == EISDIR ? kErrorAccessDenied : errorFromErrnoForPath(err, path);
  }
  if (access == FileAccess::read && isDirectory(path)) {
    // Reading a folder as a file is refused, as the system does.
    ::close(fd);
    return kErrorAccessDenied;
  }
  if (Win32Error locked = lockForShare(fd, share)) {
    ::close(fd);
    return locked;
  }
  const bool truncates =
      disposition == FileDisposition::truncateExisting || disposition == FileDisposition::createOrTruncate;
  if (truncates && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    ::close(fd);
    return errorFromErrno(err);
  }
  handle = fd;
  return kErrorSuccess;
}

Win32Error system::createNewFile(const std::string& path, const File::NativeHandle* model,
                                 File::NativeHandle& handle) {
  // Never group- or other-writable, whatever the umask; no wider than the model.
  mode_t mode = 0644;
  struct stat model_st;
  if (model) {
    if (*model == File::kNoHandle || ::fstat(descriptor(*model), &model_st) != 0) return kErrorInvalidHandle;
    mode &= model_st.st_mode;
  }
  const int fd = openRetrying(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0) {
    const int err = errno;
    if (err == EEXIST) return isDirectory(path) ? kErrorAccessDenied : kErrorFileExists;
    return errorFromErrnoForPath(err, path);
  }
  struct stat made;
  if (model && ::fstat(fd, &made) == 0 && made.st_gid != model_st.st_gid &&
      ::fchown(fd, static_cast<uid_t>(-1), model_st.st_gid) != 0 &&
      ::fchmod(fd, made.st_mode & S_IRWXU) != 0) {
    // The group may be neither given nor shut out: the file goes.
    const int err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return errorFromErrno(err);
  }
  if (Win32Error locked = lockForShare(fd, FileShare::none)) {
    ::close(fd);
    ::unlink(path.c_str());
    return locked;
  }
  handle = fd;
  return kErrorSuccess;
}

Win32Error system::readFile(File::NativeHandle handle, void* buffer, std::size_t size,
                            std::size_t& bytesRead) {
  const ssize_t n = retryOnInterrupt([&] { return ::read(descriptor(handle), buffer, size); });
  if (n < 0) return errorFromErrno(errno);
  bytesRead = static_cast<std::size_t>(n);
  return kErrorSuccess;
}

Win32Error system::writeFile(File::NativeHandle handle, const void* buffer, std::size_t size,
                             std::size_t& bytesWritten) {
  const char* p = static_cast<const char*>(buffer);
  return writeEverything(size, bytesWritten, [&](std::size_t done) {
    return ::write(descriptor(handle), p + done, size - done);
  });
}

Win32Error system::readFileAt(File::NativeHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                              std::size_t& bytesRead) {
  const ssize_t n =
      retryOnInterrupt([&] { return ::pread(descriptor(handle), buffer, size, static_cast<off_t>(offset)); });
  if (n < 0) return errorFromErrno(errno);
  bytesRead = static_cast<std::size_t>(n);
  return kErrorSuccess;
}

Win32Error system::writeFileAt(File::NativeHandle handle, std::uint64_t offset, const void* buffer,
                               std::size_t size) {
  const char* p = static_cast<const char*>(buffer);
  std::size_t written = 0;
  return writeEverything(size, written, [&](std::size_t done) {
    return ::pwrite(descriptor(handle), p + done, size - done, static_cast<off_t>(offset + done));
  });
}

Win32Error system::reserveFileSpace(File::NativeHandle handle, std::uint64_t offset, std::uint64_t bytes) {
#ifdef __linux__
  // Blocks found for a whole range at once instead of one at a time as the
  // writes arrive (delayed allocation does that per block).
  if (retryOnInterrupt([&] {
        return ::fallocate(descriptor(handle), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                           static_cast<off_t>(bytes));
      }) == 0) {
    return kErrorSuccess;
  }
  return errno == EOPNOTSUPP || errno == ENOSYS ? kErrorNotSupported : errorFromErrno(errno);
#else
  (void)handle;
  (void)offset;
  (void)bytes;
  return kErrorNotSupported;
#endif
}

bool system::isRegularFile(File::NativeHandle handle) {
  struct stat st;
  return ::fstat(descriptor(handle), &st) == 0 && S_ISREG(st.st_mode);
}

Win32Error system::seekFile(File::NativeHandle handle, std::int64_t offset, SeekOrigin origin,
                            std::uint64_t& position) {
  int whence = origin == SeekOrigin::begin ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(descriptor(handle), static_cast<off_t>(offset), whence);
  if (pos < 0) return errno == EINVAL ? kErrorInvalidParameter : errorFromErrno(errno);
  position = static_cast<std::uint64_t>(pos);
  return kErrorSuccess;
}

Win32Error system::fileSize(File::NativeHandle handle, std::uint64_t& bytes) {
  struct stat st;
  if (::fstat(descriptor(handle), &st) != 0) return errorFromErrno(errno);
  bytes = static_cast<std::uint64_t>(st.st_size);
  return kErrorSuccess;
}

Win32Error system::fileIdentity(File::NativeHandle handle, FileIdentity& id) {
  struct stat st;
  if (::fstat(descriptor(handle), &st) != 0) return errorFromErrno(errno);
  id.volume = static_cast<std::uint64_t>(st.st_dev);
  id.index = static_cast<std::uint64_t>(st.st_ino);
  return kErrorSuccess;
}

Win32Error system::closeFile(File::NativeHandle handle) {
  // The lock goes with the descriptor. EINTR on close leaves the descriptor closed on Linux.
  if (::close(descriptor(handle)) != 0 && errno != EINTR) return errorFromErrno(errno);
  return kErrorSuccess;
}

}  // namespace platform
