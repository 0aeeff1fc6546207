#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using suite_test::readFile;

class FileTest : public testing::Test {
 protected:
  void writeText(const fs::path& p, const std::string& text) { suite_test::writeFile(p, text); }

  suite_test::ScratchFolder scratch_{"platform-file"};
  const fs::path dir_ = scratch_.path();
};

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

TEST_F(FileTest, OpenErrorsCarryWin32Numbers) {
  File f;
  EXPECT_EQ(f.open((dir_ / "absent").string(), FileAccess::read, FileShare::read, FileDisposition::openExisting),
            kErrorFileNotFound);
  EXPECT_EQ(lastError(), kErrorFileNotFound);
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
  ASSERT_EQ(holder.open(path, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting), kErrorSuccess);

  File other;
  EXPECT_EQ(other.open(path, FileAccess::read, FileShare::readWrite, FileDisposition::openExisting),
            kErrorSharingViolation);
  EXPECT_EQ(other.open(path, FileAccess::write, FileShare::none, FileDisposition::createAlways),
            kErrorSharingViolation);
  EXPECT_EQ(other.open(path, FileAccess::write, FileShare::none, FileDisposition::truncateExisting),
            kErrorSharingViolation);
  EXPECT_EQ(readFile(path), "keep");  // nothing replaced or emptied behind the holder's back

  ASSERT_EQ(holder.close(), kErrorSuccess);
  EXPECT_EQ(other.open(path, FileAccess::read, FileShare::read, FileDisposition::openExisting), kErrorSuccess);
}

TEST_F(FileTest, CreateAlwaysReplacesALinkWithoutFollowingIt) {
  const fs::path target = dir_ / "target";
  writeText(target, "unmodified");
  const fs::path link = dir_ / "link";
  fs::create_symlink(target, link);

  File f;
  ASSERT_EQ(f.open(link.string(), FileAccess::write, FileShare::none, FileDisposition::createAlways), kErrorSuccess);
  std::size_t written = 0;
  ASSERT_EQ(f.write("new", 3, written), kErrorSuccess);
  f.close();

  EXPECT_EQ(readFile(target), "unmodified");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(readFile(link), "new");
}

TEST_F(FileTest, CreateAlwaysOnAFolderIsAccessDenied) {
  fs::create_directory(dir_ / "sub");
  File f;
  EXPECT_EQ(f.open((dir_ / "sub").string(), FileAccess::write, FileShare::none, FileDisposition::createAlways),
            kErrorAccessDenied);
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
}

TEST_F(FileTest, AppendAfterSeekToEnd) {
  const std::string path = (dir_ / "log").string();
  writeText(path, "one");
  File f;
  ASSERT_EQ(f.open(path, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting), kErrorSuccess);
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

}  // namespace

namespace {

TEST_F(FileTest, IdentityIsTheFileNotThePath) {
  writeText(dir_ / "a", "a");
  writeText(dir_ / "b", "a");
  fs::create_hard_link(dir_ / "a", dir_ / "hard");
  fs::create_symlink(dir_ / "a", dir_ / "soft");
  auto identityOf = [](const fs::path& p) {
    File f;
    FileIdentity id;
    EXPECT_EQ(f.open(p.string(), FileAccess::read, FileShare::readWrite, FileDisposition::openExisting), kErrorSuccess);
    EXPECT_EQ(f.identity(id), kErrorSuccess);
    return id;
  };
  EXPECT_TRUE(identityOf(dir_ / "a") == identityOf(dir_ / "hard"));
  EXPECT_TRUE(identityOf(dir_ / "a") == identityOf(dir_ / "soft"));
  EXPECT_FALSE(identityOf(dir_ / "a") == identityOf(dir_ / "b"));
  File closed;
  FileIdentity id;
  EXPECT_EQ(closed.identity(id), kErrorInvalidHandle);
}

}  // namespace

namespace {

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

}  // namespace
