// --help and --version as every program of the suite answers them: only when one of
// them is the whole command line, so that every other use of the command line keeps
// its meaning (a destination, a path, a file name that happens to start with dashes
// next to other arguments).
#pragma once

#include <cstring>

namespace platform {

enum class StandardOption { none, help, version };

inline StandardOption standardOption(int argc, const char* const* argv) {
  if (argc != 2 || argv == nullptr || argv[1] == nullptr) return StandardOption::none;
  if (std::strcmp(argv[1], "--help") == 0) return StandardOption::help;
  if (std::strcmp(argv[1], "--version") == 0) return StandardOption::version;
  return StandardOption::none;
}

}  // namespace platform
