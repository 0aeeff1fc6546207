/*
 * Tests the platform file-system calls and the Win32-style error numbers they return: attributes,
 * existence checks, folder creation, deletion and full path names. Each fixture test works in its
 * own scratch folder. The full-path cases are tables run through expectFullPaths, with a separate
 * table for each system because their path syntax differs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/file_system.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class FileSystemTest : public testing::Test {
 protected:
  suite_test::ScratchFolder scratch_{"platform-fs"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(FileSystemTest, AttributesTellFoldersFromFiles) {
  std::ofstream(dir_ / "f") << "x";
  std::uint32_t a = 0;
  ASSERT_EQ(fileAttributes(dir_.string(), a), kErrorSuccess);
  EXPECT_TRUE(a & kFileAttributeDirectory);
  ASSERT_EQ(fileAttributes((dir_ / "f").string(), a), kErrorSuccess);
  EXPECT_FALSE(a & kFileAttributeDirectory);
  // The marker value shows that a failed fileAttributes call leaves its output untouched.
  a = 0xABCD;
  EXPECT_EQ(fileAttributes((dir_ / "missing").string(), a), kErrorFileNotFound);
  // A missing parent folder is reported as kErrorPathNotFound, not kErrorFileNotFound.
  EXPECT_EQ(fileAttributes((dir_ / "no" / "missing").string(), a), kErrorPathNotFound);
  EXPECT_EQ(a, 0xABCDu);
  EXPECT_TRUE(pathExists(dir_.string()));
  EXPECT_FALSE(pathExists((dir_ / "missing").string()));
}

TEST_F(FileSystemTest, CreateAndDeleteReportTheSystemNumbers) {
  const std::string sub = (dir_ / "sub").string();
  EXPECT_EQ(createDirectory(sub), kErrorSuccess);
  EXPECT_EQ(createDirectory(sub), kErrorAlreadyExists);
  EXPECT_EQ(createDirectory((dir_ / "a" / "b").string()), kErrorPathNotFound);
  // deleteFile refuses a folder with kErrorAccessDenied, and the folder stays in place.
  EXPECT_EQ(deleteFile(sub), kErrorAccessDenied);
  EXPECT_TRUE(fs::is_directory(sub));
  std::ofstream(dir_ / "f") << "x";
  EXPECT_EQ(deleteFile((dir_ / "f").string()), kErrorSuccess);
  // Deleting the same file a second time reports kErrorFileNotFound.
  EXPECT_EQ(deleteFile((dir_ / "f").string()), kErrorFileNotFound);
}

struct FullPathCase {
  const char* in;
  const char* out;
};

void expectFullPaths(const std::vector<FullPathCase>& cases) {
  for (const FullPathCase& c : cases) {
    std::string full;
    // A failed ASSERT ends this helper, so the cases after it in the table are not run.
    ASSERT_EQ(fullPathName(c.in, full), kErrorSuccess) << c.in;
    EXPECT_EQ(full, c.out) << c.in;
  }
}

TEST(FullPathNameTest, RelativeNamesJoinTheCurrentFolder) {
  std::string full;
  ASSERT_EQ(fullPathName("x.zip", full), kErrorSuccess);
  // A relative name is joined to the process's current folder.
  EXPECT_EQ(full, (fs::current_path() / "x.zip").string());
}

// The path syntax differs between the systems, so each has its own table.
#if defined(_WIN32)
TEST(FullPathNameTest, ResolvesDotsTextuallyOnDrives) {
  // Dots are resolved as text: ".." above the root stays at the root, doubled separators collapse,
  // '/' becomes '\\' and a trailing separator is kept.
  expectFullPaths({{"C:\\a\\b\\..\\c", "C:\\a\\c"},
                   {"C:/a/./b/", "C:\\a\\b\\"},
                   {"C:\\..", "C:\\"},
                   {"C:\\a\\\\b.ndu", "C:\\a\\b.ndu"}});
}
#else
TEST(FullPathNameTest, ResolvesDotsTextually) {
  // "/.." stays at "/", "//" collapses and a trailing '/' is kept, with all of it resolved as
  // text.
  expectFullPaths({{"/a/b/../c", "/a/c"}, {"/a/./b/", "/a/b/"}, {"/..", "/"}, {"/a//b.ndu", "/a/b.ndu"}});
}
#endif

}  // namespace
