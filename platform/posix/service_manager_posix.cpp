// The service manager on POSIX: systemd unit files in the unit folder.
//
// A run may be killed at any point, so every state it can leave behind is one
// the next run repairs or finishes. The text is written and flushed to an
// unnamed file in the unit folder (O_TMPFILE), which vanishes with the process
// if it dies. For automatic start the enabling link is made first: a link to a
// unit that is not there yet is harmless, and the next run keeps it. Only then
// is the complete file linked to the unit's name, which fails rather than
// replaces when the name is taken; that link is the one step that makes the
// service visible. A link made by this run is removed again when a later step
// fails. Where the file system has no unnamed files, a hidden named one is
// used; hidden files of the same unit left by processes that no longer run
// are removed at the start of every creation.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "posix_support.h"
#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "platform/service_manager.h"
#include "service_manager_state.h"
#include "system.h"
#include "systemd_unit.h"

extern char** environ;

namespace platform {
namespace {

Win32Error writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  return writeEverything(
      text.size(), written,
      [&](std::size_t done) { return ::write(fd, text.data() + done, text.size() - done); },
      [] { return injectedFault(FaultOperation::fileWrite); });
}

// Writes `text` whole to `fd` and flushes it to the disk.
Win32Error fillFile(int fd, const std::string& text) {
  // Readable by all whatever the umask, as unit files are.
  if (::fchmod(fd, 0644) != 0) return errorFromErrno(errno);
  if (Win32Error e = writeAll(fd, text)) return e;
  if (::fsync(fd) != 0) return errorFromErrno(errno);
  return kErrorSuccess;
}

// Whether `name` is "." + unitName + ".<pid>.<n>.tmp" for a process that no
// longer runs: a temporary left by a run that was killed.
bool isStrandedTemporary(const char* name, const std::string& unitName) {
  const std::string prefix = "." + unitName + ".";
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
  const char* p = name + prefix.size();
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(p, &end, 10);
  if (end == p || *end != '.' || errno != 0 || pid <= 0 || pid > 0x3fffffff) return false;
  const char* n = end + 1;
  const char* tail = n;
  while (*tail >= '0' && *tail <= '9') ++tail;
  if (tail == n || std::strcmp(tail, ".tmp") != 0) return false;
  return processHasEnded(pid);
}

// The complete unit file, not yet under its name. Normally it has no name at
// all; where the file system cannot make unnamed files it is a hidden one.
class PendingUnit {
 public:
  PendingUnit(int dirFd, std::string unitName) : dirFd_(dirFd), unitName_(std::move(unitName)) {}
  ~PendingUnit() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  }
  PendingUnit(const PendingUnit&) = delete;
  PendingUnit& operator=(const PendingUnit&) = delete;

  Win32Error write(const std::string& text) {
    for (const std::string& name : folderEntryNames(dirFd_)) {
      if (isStrandedTemporary(name.c_str(), unitName_)) ::unlinkat(dirFd_, name.c_str(), 0);
    }
    if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
    fd_ = openUnnamedFile(dirFd_, 0644);
    if (fd_ < 0) {
      // No unnamed files on this kernel or file system.
      if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return errorFromErrno(errno);
      if (Win32Error e = createNamed()) return e;
    }
    return fillFile(fd_, text);
  }

  // Gives the file the unit's name; link(2) never replaces, so a unit that
  // appeared meanwhile stays as it is.
  Win32Error linkAs(const std::string& name) {
    if (Win32Error injected = injectedFault(FaultOperation::linkFile)) return injected;
    int linked;
    if (tempName_.empty()) {
      linked = linkUnnamedFile(fd_, dirFd_, name.c_str());
    } else {
      linked = ::linkat(dirFd_, tempName_.c_str(), dirFd_, name.c_str(), 0);
    }
    if (linked != 0) return errno == EEXIST ? kErrorServiceExists : errorFromErrno(errno);
    return kErrorSuccess;
  }

 private:
  Win32Error createNamed() {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "." + unitName_ + "." + std::to_string(::getpid()) + "." +
                         std::to_string(counter.fetch_add(1)) + ".tmp";
      fd_ = ::openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd_ >= 0) {
        tempName_ = std::move(name);
        return kErrorSuccess;
      }
      if (errno != EEXIST && errno != EINTR) return errorFromErrno(errno);
    }
    return kErrorAlreadyExists;
  }

  int dirFd_;
  std::string unitName_;
  int fd_ = -1;
  std::string tempName_;  // empty for an unnamed file
};

// Makes "multi-user.target.wants/<unit>" name `target`, as `systemctl enable`
// does. A link that already names `target` is kept; `made` tells whether this
// call made it.
Win32Error enableUnit(int dirFd, const std::string& unitName, const std::string& target, bool& made) {
  made = false;
  if (::mkdirat(dirFd, kAutoStartWantsDirectory, 0755) != 0 && errno != EEXIST) {
    return errorFromErrno(errno);
  }
  const std::string link = std::string(kAutoStartWantsDirectory) + "/" + unitName;
  if (Win32Error injected = injectedFault(FaultOperation::linkFile)) return injected;
  if (::symlinkat(target.c_str(), dirFd, link.c_str()) == 0) {
    made = true;
    return kErrorSuccess;
  }
  const int err = errno;
  if (err != EEXIST) return errorFromErrno(err);
  char existing[4096];
  ssize_t n = ::readlinkat(dirFd, link.c_str(), existing, sizeof existing);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof existing &&
      target.compare(0, std::string::npos, existing, static_cast<std::size_t>(n)) == 0) {
    return kErrorSuccess;
  }
  return kErrorAlreadyExists;
}

// Whether systemd manages this host, as sd_booted(3) tells it.
bool systemdIsRunning() {
  struct stat st;
  return ::lstat("/run/systemd/system", &st) == 0 && S_ISDIR(st.st_mode);
}

// Asks systemd to read the unit folder again. The unit is in place whatever
// comes of it, and systemd reads it at the next start at the latest, so a
// failed reload is not a failed creation.
void reloadSystemd() {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "systemctl";
  char command[] = "daemon-reload";
  char* argv[] = {program, command, nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0) {
    int status;
    retryOnInterrupt([&] { return ::waitpid(pid, &status, 0); });
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::string unitDirectory() {
  const char* configured = std::getenv("VANTORA_UNIT_DIR");
  return configured && *configured ? configured : kDefaultUnitDirectory;
}

std::string unitFolderOf(const ServiceManager& manager) {
  return manager.state() ? manager.state()->directory : std::string();
}

Win32Error system::closeService(Service::State&) { return kErrorSuccess; }  // nothing held

Win32Error system::openServiceManager(std::uint32_t desiredAccess,
                                      std::unique_ptr<ServiceManager::State>& state) {
  // An absolute folder is taken as named, so the enabling links name units
  // the way the administrator does; a relative one is made absolute.
  std::string directory = unitDirectory();
  if (directory.front() != '/') {
    if (Win32Error e = fullPathName(directory, directory)) return e;
  }
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  const int fd =
      retryOnInterrupt([&] { return ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) {
    const int err = errno;
    return err == ENOENT || err == ENOTDIR ? kErrorDatabaseDoesNotExist : errorFromErrno(err);
  }
  if ((desiredAccess & kScManagerCreateService) &&
      ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int err = errno;
    ::close(fd);
    return errorFromErrno(err);
  }
  state = std::make_unique<ServiceManager::State>();
  state->dirFd = fd;
  state->access = desiredAccess;
  state->directory = std::move(directory);
  return kErrorSuccess;
}

Win32Error system::createService(ServiceManager::State& manager, const ServiceConfig& config,
                                 std::unique_ptr<Service::State>& service) {
  const int dirFd = manager.dirFd;
  const std::string& directory = manager.directory;
  if (!(manager.access & kScManagerCreateService)) return kErrorAccessDenied;
  std::string text;
  if (Win32Error e = unitFileText(config, text)) return e;

  const std::string unitName = config.serviceName + kUnitSuffix;
  struct stat st;
  if (::fstatat(dirFd, unitName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return kErrorServiceExists;

  PendingUnit pending(dirFd, unitName);
  if (Win32Error e = pending.write(text)) return e;

  bool linkMade = false;
  const std::string wantsLink = std::string(kAutoStartWantsDirectory) + "/" + unitName;
  if (config.startType == kServiceAutoStart) {
    if (Win32Error e = enableUnit(dirFd, unitName, directory + "/" + unitName, linkMade)) return e;
  }
  if (Win32Error e = pending.linkAs(unitName)) {
    // A unit of that name that appeared meanwhile is what the link names now.
    if (linkMade && e != kErrorServiceExists) ::unlinkat(dirFd, wantsLink.c_str(), 0);
    return e;
  }
  if (directory == kDefaultUnitDirectory && systemdIsRunning()) reloadSystemd();
  service = std::make_unique<Service::State>();
  service->name = config.serviceName;
  return kErrorSuccess;
}

Win32Error system::closeServiceManager(ServiceManager::State& manager) {
  if (manager.dirFd >= 0) ::close(manager.dirFd);
  return kErrorSuccess;
}

}  // namespace platform
