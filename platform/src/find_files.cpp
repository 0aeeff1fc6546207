// Directory search: the folder is read whole at findFirst and its matching names are
// handed out in a stable order. The reading is the system's (listFolderNames).
#include <algorithm>

#include "system.h"
#include "platform/fault_injection.h"
#include "platform/find_files.h"
#include "platform/text.h"

namespace platform {
namespace {

// "." and ".." first, then by ASCII letter order with case ignored, then by bytes.
bool listsBefore(const std::string& a, const std::string& b) {
  auto rank = [](const std::string& s) { return s == "." ? 0 : s == ".." ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  const int folded = compareAsciiNoCase(a, b);
  if (folded != 0) return folded < 0;
  return a < b;
}

}  // namespace

Win32Error FileSearch::findFirst(const std::string& pattern, std::string& name) {
  close();
  if (Win32Error injected = injectedFault(FaultOperation::findFiles)) return injected;
  if (pattern.empty() || isPathSeparator(pattern.back())) return kErrorFileNotFound;
  std::string::size_type slash = std::string::npos;
  for (std::string::size_type i = 0; i < pattern.size(); ++i) {
    if (isPathSeparator(pattern[i])) slash = i;
  }
  const std::string element = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
  if (folder.empty()) folder = pattern.substr(0, 1);  // the root

  std::vector<std::string> all;
  if (Win32Error e = system::listFolderNames(folder, all)) return e;
  std::vector<std::string> found;
  for (std::string& entry : all) {
    if (wildcardMatch(element, entry)) found.push_back(std::move(entry));
  }
  if (found.empty()) return kErrorFileNotFound;
  std::sort(found.begin(), found.end(), listsBefore);
  names_ = std::move(found);
  next_ = 1;
  name = names_[0];
  return kErrorSuccess;
}

Win32Error FileSearch::findNext(std::string& name) {
  if (next_ >= names_.size()) return kErrorNoMoreFiles;
  name = names_[next_++];
  return kErrorSuccess;
}

void FileSearch::close() {
  names_.clear();
  next_ = 0;
}

}  // namespace platform
