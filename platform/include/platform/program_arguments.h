// A program's arguments as UTF-8 texts, whatever the system hands over: on
// Windows they are read from the wide command line, since argv arrives in the
// ANSI code page and loses what it cannot spell.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace platform
