// What each system's half supplies to ProgramArguments.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments in UTF-8, taken from where the system keeps them most faithfully;
// `argc` and `argv` are main()'s.
std::vector<std::string> systemArguments(int argc, char** argv);

}  // namespace platform
