// This process's command line on Windows: the wide one, so that names outside the
// ANSI code page arrive intact.

#include "windows_support.h"
#include "system.h"

namespace platform {

bool system::processCommandLine(std::string& commandLine) {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return false;
  commandLine = narrow(line);
  return true;
}

}  // namespace platform
