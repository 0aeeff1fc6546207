// Reading a folder's names on Windows: FindFirstFileW over "folder\*".

#include "windows_support.h"
#include "system.h"

namespace platform {

Win32Error system::listFolderNames(const std::string& folder, std::vector<std::string>& names) {
  WIN32_FIND_DATAW data;
  const ScopedFindHandle search(FindFirstFileW(widen(folder + "\\*").c_str(), &data));
  if (!search.valid()) {
    const DWORD error = GetLastError();
    // The folder of a search is always "the path": one that is missing, or a file, is 3
    // (the system answers 2, 267 or 123 for these).
    const DWORD attributes = GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return kErrorPathNotFound;
    return Win32Error{error};
  }
  do {
    names.push_back(narrow(data.cFileName));
  } while (FindNextFileW(search.get(), &data));
  const DWORD error = GetLastError();
  return error == ERROR_NO_MORE_FILES ? kErrorSuccess : Win32Error{error};
}

}  // namespace platform
