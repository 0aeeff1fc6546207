// This process's command line on Windows: the wide one, so that names outside the
// ANSI code page arrive intact.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/command_line_tail.h"
#include "wide_text.h"

namespace platform {

bool processCommandLine(std::string& commandLine) {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return false;
  commandLine = narrow(line);
  return true;
}

}  // namespace platform
