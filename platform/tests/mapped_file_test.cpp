#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/mapped_file.h"
#include "suite_test/files.h"

namespace {

using namespace platform;

class MappedFileTest : public testing::Test {
 protected:
  // `data` written to a new file, opened for reading as an archive is.
  File opened(const std::string& name, const std::string& data) {
    const std::string path = (scratch_.path() / name).string();
    suite_test::writeFile(path, data);
    File file;
    EXPECT_EQ(file.open(path, FileAccess::read, FileShare::readWrite, FileDisposition::openExisting), kErrorSuccess);
    return file;
  }

  suite_test::ScratchFolder scratch_{"platform-mapped"};
};

TEST_F(MappedFileTest, ViewHoldsTheFileAndOutlivesItsHandle) {
  std::string data(300000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  File file = opened("a.bin", data);
  MappedFile map;
  ASSERT_EQ(map.map(file), kErrorSuccess);
  ASSERT_EQ(file.close(), kErrorSuccess);
  ASSERT_TRUE(map.isMapped());
  EXPECT_EQ(map.size(), data.size());
  EXPECT_EQ(std::memcmp(map.bytesAt(0, data.size()), data.data(), data.size()), 0);
  EXPECT_EQ(map.bytesAt(1000, 10), map.bytesAt(0, 0) + 1000);

  // Moving hands the view over; the moved-from map holds nothing.
  MappedFile moved(std::move(map));
  EXPECT_FALSE(map.isMapped());
  EXPECT_EQ(map.bytesAt(0, 1), nullptr);
  ASSERT_TRUE(moved.isMapped());
  EXPECT_EQ(static_cast<char>(moved.bytesAt(data.size() - 1, 1)[0]), data.back());
  moved.unmap();
  EXPECT_FALSE(moved.isMapped());
  EXPECT_EQ(moved.size(), 0u);
}

TEST_F(MappedFileTest, BytesOutsideTheViewAreNotHandedOut) {
  File file = opened("b.bin", "0123456789");
  MappedFile map;
  ASSERT_EQ(map.map(file), kErrorSuccess);
  struct Range {
    std::uint64_t offset, length;
    bool inside;
  };
  const Range ranges[] = {{0, 10, true},         {9, 1, true},   {10, 0, true}, {10, 1, false},
                          {5, 6, false},         {11, 0, false}, {1, ~0ull, false},
                          {~0ull - 1, 2, false}};
  for (const Range& r : ranges) {
    EXPECT_EQ(map.bytesAt(r.offset, r.length) != nullptr, r.inside) << r.offset << "+" << r.length;
  }
}

TEST_F(MappedFileTest, WhatCannotBeMappedFailsAndLeavesNothingMapped) {
  File empty = opened("empty.bin", "");
  MappedFile map;
  EXPECT_NE(map.map(empty), kErrorSuccess);
  EXPECT_FALSE(map.isMapped());
  File closed;
  EXPECT_NE(map.map(closed), kErrorSuccess);
  EXPECT_FALSE(map.isMapped());
  // A failed map also releases the view held before.
  File file = opened("c.bin", "abc");
  ASSERT_EQ(map.map(file), kErrorSuccess);
  EXPECT_NE(map.map(empty), kErrorSuccess);
  EXPECT_FALSE(map.isMapped());
}

#ifdef _WIN32
// Windows refuses to cut a file short while a view of it exists, so a reader
// of the view never meets missing pages.
TEST_F(MappedFileTest, MappedFileCannotBeTruncatedByAnotherWriter) {
  File file = opened("d.bin", std::string(100000, 'd'));
  MappedFile map;
  ASSERT_EQ(map.map(file), kErrorSuccess);
  File writer;
  EXPECT_NE(writer.open((scratch_.path() / "d.bin").string(), FileAccess::write, FileShare::readWrite,
                        FileDisposition::truncateExisting),
            kErrorSuccess);
  EXPECT_EQ(map.bytesAt(99999, 1)[0], static_cast<unsigned char>('d'));
}
#else
// A file that another user may write is read, never mapped: that user could cut
// it short under the view.
TEST_F(MappedFileTest, FileOthersMayWriteIsNotMappedOnPosix) {
  const std::string path = (scratch_.path() / "shared.bin").string();
  suite_test::writeFile(path, "shared bytes");
  struct Case {
    mode_t mode;
    bool mapped;
  };
  for (const Case& c : {Case{0644, true}, Case{0664, false}, Case{0646, false}, Case{0444, true}}) {
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    File file;
    ASSERT_EQ(file.open(path, FileAccess::read, FileShare::readWrite, FileDisposition::openExisting), kErrorSuccess);
    MappedFile map;
    EXPECT_EQ(map.map(file) == kErrorSuccess, c.mapped) << std::oct << c.mode;
    EXPECT_EQ(map.isMapped(), c.mapped) << std::oct << c.mode;
  }
  // Owned by another user: only root can give a file away, so only root checks it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    File file;
    ASSERT_EQ(file.open(path, FileAccess::read, FileShare::readWrite, FileDisposition::openExisting), kErrorSuccess);
    MappedFile map;
    EXPECT_EQ(map.map(file), kErrorNotSupported);
  }
}

// What remains on POSIX, as documented: pages that the owner cut off the file
// in place are gone, and touching them raises SIGBUS.
TEST_F(MappedFileTest, TruncationUnderTheViewKillsTheReaderOnPosix) {
  File file = opened("d.bin", std::string(100000, 'd'));
  MappedFile map;
  ASSERT_EQ(map.map(file), kErrorSuccess);
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        File writer;
        if (writer.open((scratch_.path() / "d.bin").string(), FileAccess::write, FileShare::readWriteUnlocked,
                        FileDisposition::truncateExisting) == kErrorSuccess) {
          volatile unsigned char c = map.bytesAt(99999, 1)[0];
          (void)c;
        }
      },
      "");
}
#endif

}  // namespace
