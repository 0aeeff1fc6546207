// The POSIX side of the file helpers: the PATH search, the process id, and the one its
// scratch folders are named after.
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

std::string scratchOwnerText() {
  static const std::string owner = [] {
    if (const char* inherited = std::getenv("SUITE_TEST_SCRATCH_OWNER")) return std::string(inherited);
    std::string own = processIdText();
    ::setenv("SUITE_TEST_SCRATCH_OWNER", own.c_str(), 0);
    return own;
  }();
  return owner;
}

}  // namespace suite_test
