// POSIX passes the arguments' bytes to main() unchanged.
#include "system.h"

namespace platform {

std::vector<std::string> system::programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace platform
