// Why a file does not open as a zip archive, told apart for the user of
// parcelkit-tool: the library only says that opening failed.
#pragma once

#include <string>

namespace parcelkit_tool {

// One short phrase for `path`, which failed to open: "no such file", "not a zip
// archive", "truncated zip archive (...)", and so on.
std::string describeOpenFailure(const std::string& path);

}  // namespace parcelkit_tool
