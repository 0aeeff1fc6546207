// Reading a folder's names on POSIX.
#include <dirent.h>

#include <cerrno>

#include "posix_support.h"
#include "system.h"

namespace platform {

Win32Error system::listFolderNames(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    const int err = errno;
    // The folder of a search is always "the path": a missing one is 3, never 2.
    return err == ENOENT || err == ENOTDIR ? kErrorPathNotFound : errorFromErrno(err);
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    names.emplace_back(entry->d_name);
    errno = 0;
  }
  const int readError = errno;
  ::closedir(dir);
  return readError != 0 ? errorFromErrno(readError) : kErrorSuccess;
}

}  // namespace platform
