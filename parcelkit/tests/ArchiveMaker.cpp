#include "ArchiveMaker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace parcelkit_test {

int run(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void pythonZip(const fs::path& archive, const std::string& entriesJson) {
  const char* tools = std::getenv("PARCELKIT_TEST_TOOLS");
  ASSERT_NE(tools, nullptr) << "PARCELKIT_TEST_TOOLS names the folder of make_zip.py";
  std::string quoted;
  for (char c : entriesJson) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  ASSERT_EQ(
      run("python3 '" + std::string(tools) + "/make_zip.py' '" + archive.string() + "' '" + quoted + "'"), 0);
}

std::map<std::string, std::string> snapshot(const fs::path& root, bool withFolders) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      out[rel] = "<link>";
    } else if (entry.is_directory()) {
      if (withFolders) out[rel] = "<folder>";
    } else {
      out[rel] = readFile(entry.path());
    }
  }
  return out;
}

}  // namespace parcelkit_test
