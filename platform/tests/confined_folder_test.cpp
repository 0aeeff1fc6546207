#include "platform/confined_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "confined_folder_fixture.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "suite_test/files.h"

namespace {

using namespace confined_folder_test;
using namespace platform;
using suite_test::readFile;

TEST_F(ConfinedFolderTest, FoldersAreMadeBelowTheRootAndFilesTakeTheirNameWhole) {
  ConfinedFolder tree;
  EXPECT_EQ(tree.open((dir_ / "root").string()), kErrorFileNotFound);
  fs::create_directories(dir_ / "root");
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, "a/./b", "f.txt", "new"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "a" / "b" / "f.txt"), "new");
  EXPECT_EQ(put(tree, "a/b", "f.txt", "newer"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "a" / "b" / "f.txt"), "newer");
  EXPECT_EQ(put(tree, "", "top.txt", "top"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "top.txt"), "top");
  // Only the files themselves are left: no temporary names.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "root" / "a" / "b"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "root"), fs::directory_iterator()), 2);
}

// A walk goes on from the folders the last one shares with the next: files land in
// their own folders whatever the order, deeper than the levels a system keeps open too.
TEST_F(ConfinedFolderTest, FilesLandInTheirFoldersWhateverTheOrderOfTheWalk) {
  std::string deep = "deep";
  for (int level = 0; level < 40; ++level) deep += "/l" + std::to_string(level);
  const std::string walk[] = {"a/b/c", "a/b/d", "a/e", "x", "a/b/c", "", deep, deep + "/m", deep, "a/./b//c", "a"};
  fs::create_directories(dir_ / "root");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  int n = 0;
  for (const std::string& relative : walk) {
    EXPECT_EQ(put(tree, relative, "f" + std::to_string(n), relative), kErrorSuccess) << relative;
    ++n;
  }
  n = 0;
  for (const std::string& relative : walk) {
    EXPECT_EQ(readFile(dir_ / "root" / fs::path(relative) / ("f" + std::to_string(n))), relative) << relative;
    ++n;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "root" / "a" / "b" / "c"), fs::directory_iterator()), 3);
}

class ConfinedFolderRefusalTest : public ConfinedFolderTest,
                                  public testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfinedFolderRefusalTest, NothingIsMadeOutsideTheRoot) {
  fs::create_directories(dir_ / "root" / "a");
  suite_test::writeFile(dir_ / "root" / "file", "a file");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, GetParam().relative, "x.txt", "x"), GetParam().expected);
  EXPECT_FALSE(fs::exists(dir_ / "x.txt"));
  EXPECT_EQ(readFile(dir_ / "root" / "file"), "a file");
}

// clang-format off
const RefusalCase kRefusals[] = {
    {"FileAsFolder", "file/sub", kErrorCantResolveFilename},
    {"Parent", "a/../..", kErrorBadPathname},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Paths, ConfinedFolderRefusalTest, testing::ValuesIn(kRefusals), refusalName);

// A file's last steps (closing it, taking its name) may fail: the new file is then gone
// and what held the name stays, whether the name was free or held, and nothing else is
// left in the folder. So is a file given up.
TEST_F(ConfinedFolderTest, AFileThatFailsAtTheEndOrIsGivenUpLeavesTheFolderAsItWas) {
  const FaultOperation lastSteps[] = {FaultOperation::fileClose, FaultOperation::renameFile};
  fs::create_directories(dir_ / "root");
  suite_test::writeFile(dir_ / "root" / "held.txt", "old");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  for (FaultOperation step : lastSteps) {
    for (const char* name : {"free.txt", "held.txt"}) {
      SCOPED_TRACE(std::string(faultOperationName(step)) + " " + name);
      ScopedFault fault(step, 1, kErrorIoDevice);
      EXPECT_EQ(put(tree, "", name, "new"), kErrorIoDevice);
    }
  }
  File file;
  std::string temporary;
  ASSERT_EQ(tree.createTemporary("given-up.txt", file, temporary), kErrorSuccess);
  std::size_t written = 0;
  ASSERT_EQ(file.write("data", 4, written), kErrorSuccess);
  tree.discardFile(file, temporary);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "root"), fs::directory_iterator()), 1);
}

// A folder is never replaced. A file held without sharing keeps its name on
// Windows, whose sharing rules say so; on POSIX a lock, which any reader may
// take, does not stop the replacement.
TEST_F(ConfinedFolderTest, ReplaceKeepsAFolderAndFollowsTheSystemsRuleForAHeldFile) {
  fs::create_directories(dir_ / "root" / "folder");
  suite_test::writeFile(dir_ / "root" / "held.txt", "held");
  File holder;
  ASSERT_EQ(holder.open((dir_ / "root" / "held.txt").string(), FileAccess::read, FileShare::none,
                        FileDisposition::openExisting),
            kErrorSuccess);
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, "", "folder", "x"), kErrorAccessDenied);
#if defined(_WIN32)
  EXPECT_EQ(put(tree, "", "held.txt", "x"), kErrorSharingViolation);
  holder.close();
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "held");
  EXPECT_TRUE(fs::is_directory(dir_ / "root" / "folder"));
  EXPECT_EQ(put(tree, "", "held.txt", "x"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "x");
#else
  EXPECT_EQ(put(tree, "", "held.txt", "x"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "x");
  // The holder keeps the older file it has open.
  char bytes[8] = {};
  std::size_t got = 0;
  EXPECT_EQ(holder.read(bytes, sizeof bytes, got), kErrorSuccess);
  EXPECT_EQ(std::string(bytes, got), "held");
  holder.close();
  EXPECT_TRUE(fs::is_directory(dir_ / "root" / "folder"));
#endif
  // Neither refusal left a temporary behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "root"), fs::directory_iterator()), 2);
}

}  // namespace
