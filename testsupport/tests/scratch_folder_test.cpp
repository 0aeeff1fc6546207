// Scratch folders: a test's folder goes when the test ends, also when the test runs a death test
// whose copy of the process ends at once, past every destructor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;

// The scratch folders of this test, whichever process made them.
std::vector<std::string> foldersOfThisTest(const std::string& prefix) {
  std::vector<std::string> found;
  const std::string suffix = "-" + suite_test::uniqueTestName();
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix + "-", 0) == 0 && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      found.push_back(name);
  }
  return found;
}

TEST(ScratchFolderDeathTest, ACopyThatEndsAtOnceLeavesNoFolderOfItsOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the copy runs the test again from its start
  const std::string prefix = "scratch-owner";
  {
    suite_test::ScratchFolder scratch(prefix);
    suite_test::writeFile(scratch / "agent.exe", "MZ");
    EXPECT_EXIT(
        {
          suite_test::writeFile(scratch / "from-the-copy", "x");
          std::_Exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(foldersOfThisTest(prefix), std::vector<std::string>{scratch.path().filename().string()});
  }
  EXPECT_TRUE(foldersOfThisTest(prefix).empty());
}

}  // namespace
