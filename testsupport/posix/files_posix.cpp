// The POSIX side of the file helpers: the PATH search and the process id.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "suite_test/files.h"

namespace suite_test {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string processIdText() { return std::to_string(::getpid()); }

}  // namespace suite_test
