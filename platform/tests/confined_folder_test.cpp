#include "platform/confined_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using suite_test::readFile;

class ConfinedFolderTest : public testing::Test {
 protected:
  suite_test::ScratchFolder scratch_{"platform-confined"};
  const fs::path dir_ = scratch_.path();
};

// Writes `text` as `name` in the folder `relative` below the root, whole.
Win32Error put(ConfinedFolder& tree, const std::string& relative, const std::string& name,
               const std::string& text) {
  if (Win32Error e = tree.makeFolders(relative)) return e;
  File file;
  std::string temporary;
  if (Win32Error e = tree.createTemporary(name, file, temporary)) return e;
  std::size_t written = 0;
  file.write(text.data(), text.size(), written);
  file.close();
  Win32Error replaced = tree.replaceFile(temporary, name);
  if (replaced) tree.removeFile(temporary);
  return replaced;
}

TEST_F(ConfinedFolderTest, FoldersAreMadeBelowTheRootAndFilesTakeTheirNameWhole) {
  fs::create_directories(dir_ / "real");
  fs::create_symlink(dir_ / "real", dir_ / "root");  // the root itself may be a link
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, "a/./b", "f.txt", "new"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "real" / "a" / "b" / "f.txt"), "new");
  EXPECT_EQ(put(tree, "a/b", "f.txt", "newer"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "real" / "a" / "b" / "f.txt"), "newer");
  // Only the file itself is left: no temporary names.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real" / "a" / "b"), fs::directory_iterator()), 1);
}

struct RefusalCase {
  const char* label;
  const char* relative;
  Win32Error expected;
};

class ConfinedFolderRefusalTest : public ConfinedFolderTest,
                                  public testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfinedFolderRefusalTest, NothingIsMadeOutsideTheRoot) {
  fs::create_directories(dir_ / "victim");
  fs::create_directories(dir_ / "root" / "a");
  fs::create_symlink(dir_ / "victim", dir_ / "root" / "link");
  fs::create_symlink(dir_ / "victim", dir_ / "root" / "a" / "link");
  suite_test::writeFile(dir_ / "root" / "file", "a file");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, GetParam().relative, "x.txt", "x"), GetParam().expected);
  EXPECT_TRUE(fs::is_empty(dir_ / "victim"));
  EXPECT_FALSE(fs::exists(dir_ / "x.txt"));
}

const RefusalCase kRefusals[] = {
    {"LinkFirst", "link", kErrorCantResolveFilename},
    {"LinkDeeper", "a/link/sub", kErrorCantResolveFilename},
    {"FileAsFolder", "file/sub", kErrorCantResolveFilename},
    {"Parent", "a/../..", kErrorBadPathname},
};

INSTANTIATE_TEST_SUITE_P(Paths, ConfinedFolderRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(ConfinedFolderTest, ReplaceKeepsAFolderAndAFileHeldWithoutSharing) {
  fs::create_directories(dir_ / "root" / "folder");
  suite_test::writeFile(dir_ / "root" / "held.txt", "held");
  File holder;
  ASSERT_EQ(holder.open((dir_ / "root" / "held.txt").string(), FileAccess::read, FileShare::none,
                        FileDisposition::openExisting),
            kErrorSuccess);
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  EXPECT_EQ(put(tree, "", "folder", "x"), kErrorAccessDenied);
  EXPECT_EQ(put(tree, "", "held.txt", "x"), kErrorSharingViolation);
  holder.close();
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "held");
  EXPECT_TRUE(fs::is_directory(dir_ / "root" / "folder"));
  EXPECT_EQ(put(tree, "", "held.txt", "x"), kErrorSuccess);
  EXPECT_EQ(readFile(dir_ / "root" / "held.txt"), "x");
}

}  // namespace
