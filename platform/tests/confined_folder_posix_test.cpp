// POSIX only: the tests make symbolic links, which Wine does not (its
// CreateSymbolicLinkW makes none); the Windows tree plants its links from the
// Linux side in parcelkit's shell-driven extraction test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "confined_folder_fixture.h"
#include "platform/confined_folder.h"
#include "suite_test/files.h"

namespace {

using namespace confined_folder_test;
using namespace platform;
using suite_test::readFile;

TEST_F(ConfinedFolderTest, TheRootItselfMayBeALink) {
  fs::create_directories(dir_ / "real");
  fs::create_symlink(dir_ / "real", dir_ / "root");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, "a/./b", "f.txt", "new"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "real" / "a" / "b" / "f.txt"), "new");
}

class ConfinedFolderLinkTest : public ConfinedFolderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfinedFolderLinkTest, NothingIsMadeThroughALink) {
  fs::create_directories(dir_ / "victim");
  fs::create_directories(dir_ / "root" / "a");
  fs::create_symlink(dir_ / "victim", dir_ / "root" / "link");
  fs::create_symlink(dir_ / "victim", dir_ / "root" / "a" / "link");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, GetParam().relative, "x.txt", "x"), GetParam().expected);
  EXPECT_TRUE(fs::is_empty(dir_ / "victim"));
}

// clang-format off
const RefusalCase kLinks[] = {
    {"LinkFirst", "link", kErrorCantResolveFilename},
    {"LinkDeeper", "a/link/sub", kErrorCantResolveFilename},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Paths, ConfinedFolderLinkTest, testing::ValuesIn(kLinks), refusalName);

// On Linux a file being written has no name in its folder at all, so a run killed
// while writing leaves nothing there.
TEST_F(ConfinedFolderTest, AFileBeingWrittenHasNoNameUntilCommitted) {
  fs::create_directories(dir_ / "root");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  File file;
  std::string temporary;
  ASSERT_EQ(tree.createTemporary("f.txt", file, temporary, true), kErrorSuccess);
  EXPECT_EQ(temporary, "");
  EXPECT_TRUE(fs::is_empty(dir_ / "root"));
  ASSERT_EQ(tree.commitFile(file, temporary, "f.txt"), kErrorSuccess);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "root" / "f.txt"));
  // Asked for a program's permissions, it has them (narrowed by the umask).
  EXPECT_NE(fs::status(dir_ / "root" / "f.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
}

struct StrandedCase {
  std::string name;
  bool removed;
};

// The first temporary made in a folder removes the temporaries of ended processes there
// (999999999 is above any pid_max) and nothing else.
TEST_F(ConfinedFolderTest, OnlyTemporariesOfEndedProcessesAreSwept) {
  const std::string own = std::to_string(::getpid());
  const StrandedCase cases[] = {
      {".f.txt.999999999.0.part", true},
      {".f.txt.999999999.17.part", true},
      {".f.txt." + own + ".0.part", false},    // this process's own
      {".f.txt.1234567890.0.part", false},     // too many digits for a pid
      {".f.txt.999999999.part", false},        // no counter
      {".f.txt.x999999999.0.part", false},     // the pid not set off by a dot
      {"f.txt.999999999.0.part", false},       // no leading dot
      {".f.txt.999999999.0.partial", false},   // another ending
      {".f.txt.999999999.0x.part", false},     // a counter that is not a number
  };
  fs::create_directories(dir_ / "root" / "a");
  for (const StrandedCase& c : cases) suite_test::writeFile(dir_ / "root" / "a" / c.name, "debris");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  ASSERT_EQ(put(tree, "a", "g.txt", "new"), kErrorSuccess);
  for (const StrandedCase& c : cases) EXPECT_EQ(fs::exists(dir_ / "root" / "a" / c.name), !c.removed) << c.name;
  EXPECT_EQ(readFile(dir_ / "root" / "a" / "g.txt"), "new");
}

}  // namespace
