// Windows: the wide command line, split by the system's own rules (CommandLineToArgvW),
// which are also the C runtime's for main()'s argv.
#include "windows_support.h"  // first: the shell header builds on it

#include <shellapi.h>

#include "system.h"

namespace platform {

std::vector<std::string> system::programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    const ScopedLocalMemory owned(wide);
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    return arguments;
  }
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace platform
