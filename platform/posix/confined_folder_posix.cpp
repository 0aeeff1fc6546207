// ConfinedFolder's primitives on POSIX: openat(2)/mkdirat(2) with O_NOFOLLOW from the
// root's descriptor (the folders of the way down stay open), files made without a name
// (O_TMPFILE) and named by linkat(2) where Linux has them, otherwise temporary files by
// O_EXCL, and renameat(2).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "posix_support.h"
#include "platform/confined_folder.h"
#include "system.h"

namespace platform {
namespace {

constexpr std::size_t kKeptLevels = 32;

int openDirectoryAt(int parent, const char* name) {
  return retryOnInterrupt(
      [&] { return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
}

}  // namespace

Win32Error system::openConfinedRoot(const std::string& path, FileLinks links, File::NativeHandle& root,
                                    std::string&) {
  const int noFollow = links == FileLinks::noFollow ? O_NOFOLLOW : 0;
  const int fd =
      retryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow); });
  if (fd < 0 && noFollow && (errno == ELOOP || errno == ENOTDIR)) return kErrorCantResolveFilename;
  if (fd < 0) return errorFromErrnoForPath(errno, path);
  root = fd;
  return kErrorSuccess;
}

void system::closeFolder(File::NativeHandle folder) noexcept { ::close(static_cast<int>(folder)); }

Win32Error system::checkConfinedName(const std::string&) { return kErrorSuccess; }

Win32Error system::enterConfinedFolder(File::NativeHandle root, const std::string&, const std::string& element,
                                       std::vector<File::NativeHandle>& entered, bool& created) {
  const int parent = static_cast<int>(entered.empty() ? root : entered.back());
  int fd = openDirectoryAt(parent, element.c_str());
  if (fd < 0 && errno == ENOENT) {
    created = ::mkdirat(parent, element.c_str(), 0755) == 0;
    if (!created && errno != EEXIST) return errorFromErrno(errno);
    fd = openDirectoryAt(parent, element.c_str());
  }
  if (fd < 0) {
    // A link, or a file where a folder should be.
    if (errno == ELOOP || errno == ENOTDIR) return kErrorCantResolveFilename;
    return errorFromErrno(errno);
  }
  // Every level is kept, up to a bound that leaves descriptors for the rest of the
  // process; deeper, only the folder entered last.
  if (entered.size() >= kKeptLevels) {
    ::close(static_cast<int>(entered.back()));
    entered.back() = fd;
  } else {
    entered.push_back(fd);
  }
  return kErrorSuccess;
}

void system::removeStrandedTemporaries(File::NativeHandle folder) {
  const int fd = static_cast<int>(folder);
  for (const std::string& name : folderEntryNames(fd)) {
    long pid = 0;
    if (temporaryNameProcess(name, pid) && processHasEnded(pid)) ::unlinkat(fd, name.c_str(), 0);
  }
}

Win32Error system::createConfinedTemporary(File::NativeHandle folder, const std::string&, const std::string& name,
                                           bool executable, File::NativeHandle& handle) {
  const int at = static_cast<int>(folder);
  const mode_t mode = executable ? 0755 : 0644;
  const int fd = retryOnInterrupt([&] {
    return ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  });
  if (fd < 0) return errno == EEXIST ? kErrorFileExists : errorFromErrno(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    ::unlinkat(at, name.c_str(), 0);
    return kErrorSharingViolation;
  }
  handle = fd;
  return kErrorSuccess;
}

int openUnnamedFile(int folderFd, mode_t mode) {
#if defined(O_TMPFILE)
  return retryOnInterrupt([&] { return ::openat(folderFd, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode); });
#else
  (void)folderFd, (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int linkUnnamedFile(int fd, int folderFd, const char* name) {
  // The descriptor itself is linked where the kernel lets this process do so (older
  // kernels only with CAP_DAC_READ_SEARCH); it saves the walk through /proc that the
  // other way costs on every file.
  static std::atomic<bool> emptyPathRefused{false};
  if (!emptyPathRefused.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return -1;
    emptyPathRefused.store(true, std::memory_order_relaxed);
  }
  // Linking a descriptor by its /proc entry needs no privilege.
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, self, folderFd, name, AT_SYMLINK_FOLLOW);
}

Win32Error system::createUnnamedFile(File::NativeHandle folder, bool executable, File::NativeHandle& handle) {
  // Without /proc only a privileged process could name the file later: the folder's
  // files then take temporary names.
  static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
  if (!procFds) return kErrorNotSupported;
  const int fd = openUnnamedFile(static_cast<int>(folder), executable ? 0755 : 0644);
  if (fd < 0) {
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? kErrorNotSupported : errorFromErrno(errno);
  }
  handle = fd;
  return kErrorSuccess;
}

Win32Error system::nameUnnamedFile(File::NativeHandle folder, File::NativeHandle handle, const std::string&,
                                   const std::string& name) {
  if (linkUnnamedFile(static_cast<int>(handle), static_cast<int>(folder), name.c_str()) != 0) {
    return errno == EEXIST ? kErrorFileExists : errorFromErrno(errno);
  }
  return kErrorSuccess;
}

Win32Error system::replaceConfinedFile(File::NativeHandle folder, const std::string&, const std::string&,
                                       const std::string& temporary, const std::string& baseName) {
  const int at = static_cast<int>(folder);
  // A folder is never replaced: renaming a file over one fails (EISDIR). A
  // file is, whatever locks others hold on it: a lock that any reader may take
  // must not stop an update (those who have the older file open keep it).
  if (::renameat(at, temporary.c_str(), at, baseName.c_str()) != 0) {
    return errno == EISDIR || errno == ENOTEMPTY ? kErrorAccessDenied : errorFromErrno(errno);
  }
  return kErrorSuccess;
}

Win32Error system::removeConfinedFile(File::NativeHandle folder, const std::string&, const std::string& name) {
  if (::unlinkat(static_cast<int>(folder), name.c_str(), 0) != 0) return errorFromErrno(errno);
  return kErrorSuccess;
}

}  // namespace platform
