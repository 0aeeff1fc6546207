// The archive maker's POSIX half: the shell and Python's zipfile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "ArchiveMaker.h"

namespace parcelkit_test {

int run(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void makeZip(const fs::path& archive, const std::string& entriesJson) {
  const char* tools = std::getenv("PARCELKIT_TEST_TOOLS");
  ASSERT_NE(tools, nullptr) << "PARCELKIT_TEST_TOOLS names the folder of make_zip.py";
  // Through a file: a list with a large entry outgrows what one argument may hold.
  const fs::path list = archive.string() + ".json";
  writeFile(list, entriesJson);
  const int status = run("python3 '" + std::string(tools) + "/make_zip.py' '" + archive.string() + "' '@" +
                         list.string() + "'");
  fs::remove(list);
  ASSERT_EQ(status, 0);
}

}  // namespace parcelkit_test
