// Key paths as every system's registry half reads them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits "a\\b\\c" into its levels. An empty level (a doubled, leading or
// trailing backslash) makes the path invalid: false. An empty path has no levels.
bool splitRegistryKeyPath(const std::string& subKey, std::vector<std::string>& levels);

}  // namespace platform
