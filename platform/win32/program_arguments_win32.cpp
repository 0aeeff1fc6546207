// Windows: the wide command line, split by the system's own rules (CommandLineToArgvW),
// which are also the C runtime's for main()'s argv.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <shellapi.h>

#include "program_arguments_source.h"
#include "wide_text.h"

namespace platform {

std::vector<std::string> systemArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
  }
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace platform
