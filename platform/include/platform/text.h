// Text helpers whose results must not depend on the system or its locale.
#pragma once

#include <string_view>

namespace platform {

// Compares two texts with ASCII letters folded to lower case, byte by byte otherwise,
// as the system compares file names: negative, zero or positive.
int compareAsciiNoCase(std::string_view a, std::string_view b) noexcept;

// Whether `c` separates the elements of a path here: '/' on POSIX; '\\' and '/' on Windows.
bool isPathSeparator(char c) noexcept;

}  // namespace platform
