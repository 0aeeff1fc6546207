// The command line as a windowed program's entry point receives it.
//
// Windows hands a program one command line; its windowed entry point gets what
// follows the program's own name and the blanks after it, verbatim: quotes and inner
// blanks stay. POSIX hands a program its arguments, already split, and no line.
#pragma once

#include <string>

namespace platform {

// What follows the program's name in `commandLine`: a name that starts with a quote
// runs to the next quote (or the end), any other to the first blank or control
// character; then the blanks and control characters after it are skipped.
std::string commandLineTail(const std::string& commandLine);

// This process's command line in UTF-8, where the system keeps one (Windows);
// false, leaving `commandLine` alone, where it does not (POSIX).
bool processCommandLine(std::string& commandLine);

}  // namespace platform
