// File behaviour that only POSIX systems have: links replaced or followed as the
// dispositions promise, mode and owner kept in place, FIFOs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "file_test_fixture.h"
#include "platform/file.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform_test::FileTest;
using suite_test::readFile;

TEST_F(FileTest, CreateAlwaysReplacesALinkWithoutFollowingIt) {
  const fs::path target = dir_ / "target";
  writeText(target, "unmodified");
  const fs::path link = dir_ / "link";
  fs::create_symlink(target, link);

  File f;
  ASSERT_EQ(f.open(link.string(), FileAccess::write, FileShare::none, FileDisposition::createAlways),
            kErrorSuccess);
  std::size_t written = 0;
  ASSERT_EQ(f.write("new", 3, written), kErrorSuccess);
  f.close();

  EXPECT_EQ(readFile(target), "unmodified");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(readFile(link), "new");
}

// createOrTruncate empties the file the path leads to and keeps that file:
// mode, owner, other names. Under root the owner is another user's, so a
// replacement (which root would own) shows.
TEST_F(FileTest, CreateOrTruncateEmptiesTheFileInPlace) {
  const fs::path target = dir_ / "users.cfg";
  writeText(target, "old contents\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  fs::create_symlink(target, dir_ / "via-symlink.cfg");
  fs::create_hard_link(target, dir_ / "hard-link.cfg");
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);

  for (const char* name : {"users.cfg", "via-symlink.cfg", "hard-link.cfg"}) {
    SCOPED_TRACE(name);
    const std::string text = std::string("written through ") + name;
    File f;
    ASSERT_EQ(f.open((dir_ / name).string(), FileAccess::readWrite, FileShare::none,
                     FileDisposition::createOrTruncate),
              kErrorSuccess);
    std::size_t written = 0;
    ASSERT_EQ(f.write(text.data(), text.size(), written), kErrorSuccess);
    ASSERT_EQ(f.close(), kErrorSuccess);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_TRUE(fs::is_symlink(dir_ / "via-symlink.cfg"));
    EXPECT_EQ(readFile(target), text);
    EXPECT_EQ(readFile(dir_ / "hard-link.cfg"), text);
  }

  // A missing file is created.
  File f;
  EXPECT_EQ(f.open((dir_ / "new.cfg").string(), FileAccess::readWrite, FileShare::none,
                   FileDisposition::createOrTruncate),
            kErrorSuccess);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "new.cfg"));
}

// Opening never waits for the other end of a FIFO.
TEST_F(FileTest, FifoOpensWithoutWaiting) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  File f;
  EXPECT_EQ(f.open(fifo.string(), FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
            kErrorSuccess);
}

// A symbolic link leads to the same file.
#ifdef __linux__
// On Linux the room is really set aside: the blocks are the file's before any
// write reaches them.
TEST_F(FileTest, ReservedSpaceIsAllocatedAheadOfTheWrites) {
  const fs::path path = dir_ / "reserved.bin";
  File f;
  ASSERT_EQ(f.open(path.string(), FileAccess::write, FileShare::none, FileDisposition::createNew),
            kErrorSuccess);
  ASSERT_EQ(f.reserveSpace(0, 1 << 20), kErrorSuccess);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_GE(st.st_blocks * 512, 1 << 20);
}
#endif

TEST_F(FileTest, IdentityThroughASymbolicLink) {
  writeText(dir_ / "a", "a");
  fs::create_symlink(dir_ / "a", dir_ / "soft");
  FileIdentity viaName, viaLink;
  File f;
  ASSERT_EQ(
      f.open((dir_ / "a").string(), FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
      kErrorSuccess);
  ASSERT_EQ(f.identity(viaName), kErrorSuccess);
  ASSERT_EQ(
      f.open((dir_ / "soft").string(), FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
      kErrorSuccess);
  ASSERT_EQ(f.identity(viaLink), kErrorSuccess);
  EXPECT_TRUE(viaName == viaLink);
}

}  // namespace
