// How the POSIX half turns a failing call's errno into the suite's Win32 numbers.
#pragma once

#include <string>

#include "platform/win32_error.h"

namespace platform {

// Maps an errno value to its Win32 number. ENOENT maps to kErrorFileNotFound;
// use errorFromErrnoForPath when the path is known, to tell a missing last
// component (2) from a missing folder on the way (3).
Win32Error errorFromErrno(int err) noexcept;

// As errorFromErrno, but ENOENT and ENOTDIR are refined by looking at `path`:
// when the folder that should hold the last component exists, the file is
// missing (2); otherwise the path is (3).
Win32Error errorFromErrnoForPath(int err, const std::string& path);

}  // namespace platform
