// Reading a folder's names on POSIX, by path (a search) or by descriptor (stranded temporaries).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "posix_support.h"
#include "system.h"

namespace platform {
namespace {

// Appends the names of the open listing and closes it; the errno of a failed read, or 0.
int readNames(DIR* dir, std::vector<std::string>& names) {
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    names.emplace_back(entry->d_name);
    errno = 0;
  }
  const int readError = errno;
  ::closedir(dir);
  return readError;
}

}  // namespace

Win32Error system::listFolderNames(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    const int err = errno;
    // The folder of a search is always "the path": a missing one is 3, never 2.
    return err == ENOENT || err == ENOTDIR ? kErrorPathNotFound : errorFromErrno(err);
  }
  const int readError = readNames(dir, names);
  return readError != 0 ? errorFromErrno(readError) : kErrorSuccess;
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
  readNames(dir, names);
  return names;
}

}  // namespace platform
