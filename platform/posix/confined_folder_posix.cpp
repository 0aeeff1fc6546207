// ConfinedFolder on POSIX: openat(2)/mkdirat(2) with O_NOFOLLOW from the root's
// descriptor, temporary files by O_EXCL and renameat(2).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system.h"
#include "posix_support.h"
#include "platform/fault_injection.h"
#include "platform/confined_folder.h"
#include "stranded_temporaries.h"

namespace platform {
namespace {

int openDirectoryAt(int parent, const char* name) {
  const int fd = retryOnInterrupt(
      [&] { return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
  return fd;
}

// Enters (creating when missing) one element below `parent`.
Win32Error enterAt(int parent, const std::string& name, int& fd) {
  if (name == "..") return kErrorBadPathname;
  fd = openDirectoryAt(parent, name.c_str());
  if (fd < 0 && errno == ENOENT) {
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return errorFromErrno(errno);
    fd = openDirectoryAt(parent, name.c_str());
  }
  if (fd >= 0) return kErrorSuccess;
  // A link, or a file where a folder should be.
  if (errno == ELOOP || errno == ENOTDIR) return kErrorCantResolveFilename;
  return errorFromErrno(errno);
}

// Whether `name` is ".NAME.PID.N.part" of a process other than this one that
// no longer runs: a temporary that a killed run left.
bool isStrandedTemporary(const char* name) {
  const std::size_t length = std::strlen(name);
  constexpr std::size_t kTail = 5;  // ".part"
  if (length < 1 + kTail || name[0] != '.' || std::strcmp(name + length - kTail, ".part") != 0) return false;
  // Back over ".N" and ".PID", both digits only.
  const char* end = name + length - kTail;
  const char* p = end;
  while (p > name && p[-1] >= '0' && p[-1] <= '9') --p;
  if (p == end || p - 1 <= name || p[-1] != '.') return false;
  const char* pidEnd = p - 1;
  p = pidEnd;
  while (p > name && p[-1] >= '0' && p[-1] <= '9') --p;
  if (p == pidEnd || p - 1 <= name || p[-1] != '.' || pidEnd - p > 9) return false;
  return processHasEnded(std::strtol(p, nullptr, 10));
}

// The folder entered last, or the root.
int innermost(File::NativeHandle root, const std::vector<File::NativeHandle>& entered) {
  return static_cast<int>(entered.empty() ? root : entered.back());
}

}  // namespace

ConfinedFolder::~ConfinedFolder() { close(); }

void ConfinedFolder::close() {
  for (File::NativeHandle fd : entered_) ::close(static_cast<int>(fd));
  entered_.clear();
  if (root_ != File::kNoHandle) ::close(static_cast<int>(root_));
  root_ = File::kNoHandle;
  currentPath_.clear();
  swept_ = false;
}

Win32Error ConfinedFolder::open(const std::string& root, FileLinks links) {
  close();
  const int noFollow = links == FileLinks::noFollow ? O_NOFOLLOW : 0;
  const int fd =
      retryOnInterrupt([&] { return ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow); });
  if (fd < 0 && noFollow && (errno == ELOOP || errno == ENOTDIR)) return kErrorCantResolveFilename;
  if (fd < 0) return errorFromErrnoForPath(errno, root);
  root_ = fd;
  return kErrorSuccess;
}

Win32Error ConfinedFolder::makeFolders(const std::string& relative) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (relative == currentPath_) return kErrorSuccess;
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return injected;
  for (File::NativeHandle fd : entered_) ::close(static_cast<int>(fd));
  entered_.clear();
  currentPath_.clear();
  swept_ = false;
  const int root = static_cast<int>(root_);
  int at = root;
  std::string::size_type start = 0;
  while (start < relative.size()) {
    std::string::size_type end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (end > start && relative.compare(start, end - start, ".") != 0) {
      int next = -1;
      Win32Error entered = enterAt(at, relative.substr(start, end - start), next);
      if (at != root) ::close(at);
      if (entered != kErrorSuccess) return entered;
      at = next;
    }
    start = end + 1;
  }
  if (at != root) entered_.push_back(at);
  currentPath_ = relative;
  return kErrorSuccess;
}

Win32Error ConfinedFolder::createTemporary(const std::string& baseName, File& file, std::string& temporary,
                                           bool executable) {
  file.close();
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  const int folder = innermost(root_, entered_);
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  if (!swept_) {
    for (const std::string& name : folderEntryNames(folder)) {
      if (isStrandedTemporary(name.c_str())) ::unlinkat(folder, name.c_str(), 0);
    }
    swept_ = true;
  }
  const mode_t mode = executable ? 0755 : 0644;
  static std::atomic<unsigned> counter{0};
  const long pid = static_cast<long>(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.part", pid, counter++);
    // Kept short enough for the folder's name limit whatever the base name.
    temporary = "." + baseName.substr(0, 200) + suffix;
    const int fd = retryOnInterrupt([&] {
      return ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errorFromErrno(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      ::unlinkat(folder, temporary.c_str(), 0);
      return kErrorSharingViolation;
    }
    file = NativeFile::adopt(fd);
    return kErrorSuccess;
  }
  return kErrorFileExists;
}

Win32Error ConfinedFolder::replaceFile(const std::string& temporary, const std::string& baseName) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  const int folder = innermost(root_, entered_);
  if (Win32Error injected = injectedFault(FaultOperation::renameFile)) return injected;
  // A folder is never replaced. A file is, whatever locks others hold on it:
  // a lock that any reader may take must not stop an update (those who have
  // the older file open keep it).
  struct stat st;
  if (::fstatat(folder, baseName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
    return kErrorAccessDenied;
  if (::renameat(folder, temporary.c_str(), folder, baseName.c_str()) != 0) {
    return errno == EISDIR || errno == ENOTEMPTY ? kErrorAccessDenied : errorFromErrno(errno);
  }
  return kErrorSuccess;
}

Win32Error ConfinedFolder::removeFile(const std::string& name) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  const int folder = innermost(root_, entered_);
  if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) return injected;
  if (::unlinkat(folder, name.c_str(), 0) != 0) return errorFromErrno(errno);
  return kErrorSuccess;
}

}  // namespace platform
