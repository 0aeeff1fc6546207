// Temporaries that a killed run left behind: files whose names carry the id of
// a process that no longer runs. Each writer that names its temporaries so
// removes them when it next writes in the same folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Whether the process `pid` has ended; never true for this process.
bool processHasEnded(long pid);

// The names in the folder open as `folderFd`; none when it cannot be listed.
std::vector<std::string> folderEntryNames(int folderFd);

}  // namespace platform
