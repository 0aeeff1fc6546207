/*
 * Tests that CoalescingWriter hands bytes to a File in order, whether they come as copied pieces
 * or are filled in place through reserve and commit. They also check that the first failed write
 * is returned again by every later call. Each test opens the file itself and lets the writer go
 * out of scope before closing the file. The test then reads the file back whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/coalescing_writer.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class CoalescingWriterTest : public testing::Test {
 protected:
  // Reads the output file back whole; the tests call it only after the File is closed.
  std::string contents() { return suite_test::readFile(path_); }
  suite_test::ScratchFolder scratch_{"platform-writer"};
  // Declared after scratch_, so the folder exists before this path is formed, since members are
  // initialised in declaration order.
  const std::string path_ = (scratch_ / "out").string();
};

TEST_F(CoalescingWriterTest, EveryByteArrivesInOrder) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::write, FileShare::none, FileDisposition::createAlways), kErrorSuccess);
  std::string expected;
  {
    // The writer is scoped so that it is destroyed before f.close at the end of the test.
    CoalescingWriter w(f, 1000);
    // Pieces smaller than, equal to and larger than the buffer.
    for (std::size_t size : {1u, 999u, 1000u, 7u, 2500u, 0u, 300u}) {
      // Each piece's letter depends on its size, so pieces that arrive out of order show up; for
      // example, 999 % 26 = 11 gives 'l' and 1000 % 26 = 12 gives 'm'.
      std::string piece(size, static_cast<char>('a' + size % 26));
      expected += piece;
      ASSERT_EQ(w.write(piece.data(), piece.size()), kErrorSuccess);
    }
    ASSERT_EQ(w.flush(), kErrorSuccess);
    // The total is 1+999+1000+7+2500+0+300 = 4807, and the empty piece adds nothing.
    EXPECT_EQ(w.bytesWritten(), expected.size());
  }
  ASSERT_EQ(f.close(), kErrorSuccess);
  EXPECT_EQ(contents(), expected);
}

TEST_F(CoalescingWriterTest, FillsInPlaceBetweenCopiedPieces) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::write, FileShare::none, FileDisposition::createAlways), kErrorSuccess);
  std::string expected;
  {
    CoalescingWriter w(f, 100);
    for (int i = 0; i < 10; ++i) {
      char* space = nullptr;
      // The test reserves 30 bytes but commits 17 on most rounds, so the "|" copied next must
      // follow the committed bytes, not the end of the reserved room.
      ASSERT_EQ(w.reserve(30, space), kErrorSuccess);
      const std::string piece(i % 3 == 0 ? 30 : 17, static_cast<char>('0' + i));
      piece.copy(space, piece.size());
      w.commit(piece.size());
      expected += piece;
      ASSERT_EQ(w.write("|", 1), kErrorSuccess);
      expected += "|";
    }
    char* space = nullptr;
    // A reservation larger than the 100-byte buffer is refused, and the flush after it still
    // succeeds, so this refusal does not stick the way a failed write does.
    EXPECT_EQ(w.reserve(101, space), kErrorInvalidParameter);
    ASSERT_EQ(w.flush(), kErrorSuccess);
  }
  ASSERT_EQ(f.close(), kErrorSuccess);
  EXPECT_EQ(contents(), expected);
}

TEST_F(CoalescingWriterTest, FailedWriteIsReportedAndSticks) {
  // An empty file is created so openExisting succeeds, and it is opened read-only so that any real
  // write to it fails.
  std::ofstream(path_) << "";
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::read, FileShare::read, FileDisposition::openExisting), kErrorSuccess);
  CoalescingWriter w(f, 16);
  // Five bytes fit in the 16-byte buffer, so nothing reaches the file yet.
  EXPECT_EQ(w.write("small", 5), kErrorSuccess);  // buffered, not yet written
  const std::string big(40, 'x');
  // Forty bytes do not fit, which forces a write to the read-only file.
  const Win32Error e = w.write(big.data(), big.size());
  EXPECT_NE(e, kErrorSuccess);
  EXPECT_EQ(w.write("more", 4), e);
  EXPECT_EQ(w.flush(), e);
  char* space = nullptr;
  EXPECT_EQ(w.reserve(1, space), e);
  // Neither the buffered "small" nor the big piece is counted.
  EXPECT_EQ(w.bytesWritten(), 0u);
}

}  // namespace
