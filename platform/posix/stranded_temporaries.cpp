/*
 * Lets a writer clear temporaries a killed run left behind: one helper asks whether the process
 * named in a temporary's name still runs, the other lists a folder's entry names through the
 * folder's descriptor.
 */
#include "stranded_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool processHasEnded(long pid) {
  // Ids of zero or below would make kill address process groups rather than one process, so they
  // count as not ended.
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  // Signal 0 only probes; EPERM means the process exists under another user, so only ESRCH counts
  // as ended.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::vector<std::string> folderEntryNames(int folderFd) {
  std::vector<std::string> names;
  // A descriptor of its own, which the listing takes over and closes.
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return names;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace platform
