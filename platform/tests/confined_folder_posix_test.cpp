// POSIX only: the tests make symbolic links, which Wine does not (its
// CreateSymbolicLinkW makes none); the Windows tree plants its links from the
// Linux side in parcelkit's shell-driven extraction test.
#include <gtest/gtest.h>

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

}  // namespace
