// The Windows side of the file helpers: the PATH search (with the executable suffixes) and
// the process id, and the one its scratch folders are named after.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "suite_test/files.h"

namespace suite_test {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ';')) {
    if (dir.empty()) continue;
    for (const char* suffix : {"", ".exe", ".com", ".bat"}) {
      const DWORD attributes = GetFileAttributesA((dir + "\\" + program + suffix).c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    }
  }
  return false;
}

std::string processIdText() { return std::to_string(GetCurrentProcessId()); }

std::string scratchOwnerText() {
  static const std::string owner = [] {
    if (const char* inherited = std::getenv("SUITE_TEST_SCRATCH_OWNER")) return std::string(inherited);
    std::string own = processIdText();
    _putenv_s("SUITE_TEST_SCRATCH_OWNER", own.c_str());  // the system's environment too
    return own;
  }();
  return owner;
}

}  // namespace suite_test
