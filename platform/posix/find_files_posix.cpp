// Directory search on POSIX: the folder is read whole with readdir at findFirst
// and its matching names are handed out in a stable order.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>

#include "platform/fault_injection.h"
#include "platform/find_files.h"

namespace platform {
namespace {


// "." and ".." first, then by ASCII letter order with case ignored, then by bytes.
bool listsBefore(const std::string& a, const std::string& b) {
  auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  int folded = ::strcasecmp(a.c_str(), b.c_str());
  if (folded != 0) return folded < 0;
  return a < b;
}

}  // namespace

Win32Error FileSearch::findFirst(const std::string& pattern, std::string& name) {
  close();
  if (Win32Error injected = injectedFault(FaultOperation::findFiles)) return reportError(injected);
  if (pattern.empty() || pattern.back() == '/') return reportError(kErrorFileNotFound);
  const std::string::size_type slash = pattern.rfind('/');
  const std::string element = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
  if (folder.empty()) folder = "/";

  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    int err = errno;
    // The folder of a search is always "the path": a missing one is 3, never 2.
    return reportError(err == ENOENT || err == ENOTDIR ? kErrorPathNotFound : errorFromErrno(err));
  }
  std::vector<std::string> found;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (wildcardMatch(element, entry->d_name)) found.emplace_back(entry->d_name);
    errno = 0;
  }
  const int readError = errno;
  ::closedir(dir);
  if (readError != 0) return reportError(errorFromErrno(readError));
  if (found.empty()) return reportError(kErrorFileNotFound);
  std::sort(found.begin(), found.end(), listsBefore);
  names_ = std::move(found);
  next_ = 1;
  name = names_[0];
  return reportError(kErrorSuccess);
}

Win32Error FileSearch::findNext(std::string& name) {
  if (next_ >= names_.size()) return reportError(kErrorNoMoreFiles);
  name = names_[next_++];
  return reportError(kErrorSuccess);
}

void FileSearch::close() {
  names_.clear();
  next_ = 0;
}

}  // namespace platform
