// POSIX passes the arguments' bytes to main() unchanged.
#include "program_arguments_source.h"

namespace platform {

std::vector<std::string> systemArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace platform
