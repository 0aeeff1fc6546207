/*
 * Rebuilds the installer's command line from argv and splits a leading -s silent flag off the
 * path.
 */
#include "command_line.h"

namespace svcwright {

std::string commandLineFromArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

Invocation parseCommandLine(const std::string& commandLine) {
  Invocation invocation;
  std::string::size_type start = 0;
  if (commandLine.compare(0, 2, "-s") == 0) {
    invocation.silent = true;
    // "-s  /p" gives the path "/p". "-s" followed only by spaces, or nothing, gives an empty path.
    start = commandLine.find_first_not_of(' ', 2);
    if (start == std::string::npos) start = commandLine.size();
  }
  invocation.path = commandLine.substr(start);
  return invocation;
}

}  // namespace svcwright
