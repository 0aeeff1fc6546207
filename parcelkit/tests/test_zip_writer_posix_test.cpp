// POSIX only (Info-ZIP through the shell): the tests' own zip writer, which makes
// the Windows tree's archives, against Info-ZIP's unzip and Python's zipfile on
// the same entry list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArchiveMaker.h"
#include "TestZipWriter.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

TEST(TestZipWriterTest, InfoZipExtractsWhatTheListSaysAsFromPythonsArchive) {
  suite_test::ScratchFolder tmp{"parcelkit"};
  const std::string entries =
      "[{\"name\": \"readme.txt\", \"data\": \"top\\r\\nline \\\"two\\\"\\n\", \"method\": \"stored\"},"
      " {\"name\": \"docs/\"},"
      " {\"name\": \"docs/deep/note.ndu\", \"data\": \"nested\", \"date\": [2021, 7, 15, 10, 20, 30]},"
      " {\"name\": \"empty.bin\"},"
      " {\"name\": \"big.bin\", \"size\": 100000}]";
  std::string error;
  ASSERT_TRUE(writeTestZip(tmp / "own.zip", entries, error)) << error;
  makeZip(tmp / "python.zip", entries);
  EXPECT_EQ(run("unzip -tq '" + (tmp / "own.zip").string() + "' >/dev/null"), 0);
  ASSERT_EQ(run("unzip -q -o '" + (tmp / "own.zip").string() + "' -d '" + (tmp / "ref").string() + "'"), 0);
  ASSERT_TRUE(
      VNTUnzipper::unzip((tmp / "python.zip").string().c_str(), (tmp / "py").string().c_str(), false));
  auto own = snapshot(tmp / "ref");
  auto python = snapshot(tmp / "py");
  // The pseudo-random bytes of "size" are each writer's own; their length is not.
  EXPECT_EQ(own["big.bin"].size(), 100000u);
  EXPECT_EQ(python["big.bin"].size(), 100000u);
  own.erase("big.bin");
  python.erase("big.bin");
  EXPECT_EQ(own, python);
  EXPECT_EQ(own["readme.txt"], "top\r\nline \"two\"\n");

  // Entry records as the unzipper reads them: the same in both archives.
  VNTUnzipper a, b;
  ASSERT_TRUE(a.openZip((tmp / "own.zip").string().c_str()));
  ASSERT_TRUE(b.openZip((tmp / "python.zip").string().c_str()));
  ASSERT_EQ(a.getFileCount(), b.getFileCount());
  for (unsigned i = 0; i < a.getFileCount(); ++i) {
    UZ_FileInfo x, y;
    ASSERT_TRUE(a.getFileInfo(i, x));
    ASSERT_TRUE(b.getFileInfo(i, y));
    EXPECT_STREQ(x.fileName, y.fileName);
    EXPECT_EQ(x.compressionMethod, y.compressionMethod) << x.fileName;
    EXPECT_EQ(x.dosDate, y.dosDate) << x.fileName;
    EXPECT_EQ(x.isFolder, y.isFolder) << x.fileName;
    EXPECT_EQ(x.uncompressedSize, y.uncompressedSize) << x.fileName;
  }
}

}  // namespace
