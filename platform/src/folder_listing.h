// The system's half of a directory search (posix/ or win32/): every name in one folder.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_error.h"

namespace platform {

// Appends the names of `folder`'s entries, "." and ".." included, in the file system's
// order. A missing folder (or a path through a file) gives kErrorPathNotFound.
Win32Error listFolderNames(const std::string& folder, std::vector<std::string>& names);

}  // namespace platform
