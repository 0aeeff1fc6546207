// This process's command line on Windows: the wide one, so that names outside the
// ANSI code page arrive intact.

#include "windows_support.h"
#include "platform/command_line_tail.h"

namespace platform {

bool processCommandLine(std::string& commandLine) {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return false;
  commandLine = narrow(line);
  return true;
}

}  // namespace platform
