#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "file_test_fixture.h"
#include "platform/file.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform_test::FileTest;
using suite_test::readFile;

TEST_F(FileTest, WritesAndReadsBackExactBytes) {
  const std::string path = (dir_ / "a.bin").string();
  const std::string data("x\0y\r\n", 5);
  File f;
  ASSERT_EQ(f.open(path, FileAccess::write, FileShare::none, FileDisposition::createNew), kErrorSuccess);
  std::size_t written = 0;
  ASSERT_EQ(f.write(data.data(), data.size(), written), kErrorSuccess);
  EXPECT_EQ(written, data.size());
  ASSERT_EQ(f.close(), kErrorSuccess);

  ASSERT_EQ(f.open(path, FileAccess::read, FileShare::read, FileDisposition::openExisting), kErrorSuccess);
  char buf[16];
  std::size_t got = 0;
  ASSERT_EQ(f.read(buf, sizeof buf, got), kErrorSuccess);
  EXPECT_EQ(std::string(buf, got), data);
  ASSERT_EQ(f.read(buf, sizeof buf, got), kErrorSuccess);
  EXPECT_EQ(got, 0u);
}

// Room set aside is a hint: the file keeps its size and bytes whether or not
// the system sets it aside, and takes the writes that fill it.
TEST_F(FileTest, ReservingSpaceKeepsTheSizeAndTheBytes) {
  const std::string path = (dir_ / "reserved.bin").string();
  File f;
  ASSERT_EQ(f.open(path, FileAccess::write, FileShare::none, FileDisposition::createNew), kErrorSuccess);
  std::size_t written = 0;
  ASSERT_EQ(f.write("abc", 3, written), kErrorSuccess);
  const Win32Error reserved = f.reserveSpace(3, 1 << 20);
  EXPECT_TRUE(reserved == kErrorSuccess || reserved == kErrorNotSupported) << reserved;
  std::uint64_t size = 0;
  ASSERT_EQ(f.size(size), kErrorSuccess);
  EXPECT_EQ(size, 3u);
  ASSERT_EQ(f.write("def", 3, written), kErrorSuccess);
  ASSERT_EQ(f.close(), kErrorSuccess);
  EXPECT_EQ(readFile(path), "abcdef");
  EXPECT_EQ(f.reserveSpace(0, 1), kErrorInvalidHandle);
}

TEST_F(FileTest, OpenErrorsCarryWin32Numbers) {
  File f;
  EXPECT_EQ(
      f.open((dir_ / "absent").string(), FileAccess::read, FileShare::read, FileDisposition::openExisting),
      kErrorFileNotFound);
  EXPECT_EQ(f.open((dir_ / "nofolder" / "absent").string(), FileAccess::read, FileShare::read,
                   FileDisposition::openExisting),
            kErrorPathNotFound);
  EXPECT_EQ(f.open(dir_.string(), FileAccess::read, FileShare::read, FileDisposition::openExisting),
            kErrorAccessDenied);
  writeText(dir_ / "here", "1");
  EXPECT_EQ(f.open((dir_ / "here").string(), FileAccess::write, FileShare::none, FileDisposition::createNew),
            kErrorFileExists);
  EXPECT_FALSE(f.isOpen());
}

TEST_F(FileTest, FileHeldWithoutSharingIsASharingViolation) {
  const std::string path = (dir_ / "locked").string();
  writeText(path, "keep");
  File holder;
  ASSERT_EQ(holder.open(path, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting),
            kErrorSuccess);

  File other;
  EXPECT_EQ(other.open(path, FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
            kErrorSharingViolation);
  EXPECT_EQ(other.open(path, FileAccess::write, FileShare::none, FileDisposition::createAlways),
            kErrorSharingViolation);
  EXPECT_EQ(other.open(path, FileAccess::write, FileShare::none, FileDisposition::truncateExisting),
            kErrorSharingViolation);
  ASSERT_EQ(holder.close(), kErrorSuccess);
  EXPECT_EQ(readFile(path), "keep");  // nothing was replaced or emptied behind the holder's back
  EXPECT_EQ(other.open(path, FileAccess::read, FileShare::read, FileDisposition::openExisting),
            kErrorSuccess);
}

TEST_F(FileTest, CreateAlwaysOnAFolderIsAccessDenied) {
  fs::create_directory(dir_ / "sub");
  File f;
  EXPECT_EQ(
      f.open((dir_ / "sub").string(), FileAccess::write, FileShare::none, FileDisposition::createAlways),
      kErrorAccessDenied);
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
}

TEST_F(FileTest, AppendAfterSeekToEnd) {
  const std::string path = (dir_ / "log").string();
  writeText(path, "one");
  File f;
  ASSERT_EQ(f.open(path, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting),
            kErrorSuccess);
  std::uint64_t pos = 0;
  ASSERT_EQ(f.seek(0, SeekOrigin::end, &pos), kErrorSuccess);
  EXPECT_EQ(pos, 3u);
  std::size_t written = 0;
  ASSERT_EQ(f.write("two", 3, written), kErrorSuccess);
  std::uint64_t size = 0;
  ASSERT_EQ(f.size(size), kErrorSuccess);
  EXPECT_EQ(size, 6u);
  f.close();
  EXPECT_EQ(readFile(path), "onetwo");
}

TEST_F(FileTest, IdentityIsTheFileNotThePath) {
  writeText(dir_ / "a", "a");
  writeText(dir_ / "b", "a");
  fs::create_hard_link(dir_ / "a", dir_ / "hard");
  auto identityOf = [](const fs::path& p) {
    File f;
    FileIdentity id;
    EXPECT_EQ(f.open(p.string(), FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
              kErrorSuccess);
    EXPECT_EQ(f.identity(id), kErrorSuccess);
    return id;
  };
  EXPECT_TRUE(identityOf(dir_ / "a") == identityOf(dir_ / "hard"));
  EXPECT_FALSE(identityOf(dir_ / "a") == identityOf(dir_ / "b"));
  File closed;
  FileIdentity id;
  EXPECT_EQ(closed.identity(id), kErrorInvalidHandle);
}

}  // namespace
