// The installer's command line.
#pragma once

#include <string>

namespace svcwright {

struct Invocation {
  bool silent = false;  // "-s": no success message for the agent
  std::string path;     // verbatim: quotes and blanks are part of it
};

// The command line as the windowed entry point receives it: everything after
// the program's own name. Here that is the arguments joined by single blanks.
std::string commandLineFromArguments(int argc, const char* const* argv);

// Splits off a leading "-s" and the spaces directly after it; the rest is the path.
Invocation parseCommandLine(const std::string& commandLine);

}  // namespace svcwright
