// RawEntryReader against deflate data written to a plain file: entries up to
// the whole-entry limit are inflated in one call, larger ones streamed, and a
// size that the directory gets wrong never lets the reader hand out more or
// less than the data holds, nor makes it allocate by the false size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>

#include "RawEntryReader.h"
#include "platform/file.h"
#include "platform/mapped_file.h"
#include "SampleData.h"
#include "suite_test/files.h"

namespace {

using parcelkit::RawEntryReader;
constexpr std::uint64_t kLimit = RawEntryReader::kWholeLimit;

using parcelkit_test::randomBytes;
using parcelkit_test::wordText;
using parcelkit_test::zlibDeflate6;

std::uint32_t crcOf(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

enum class Content { text, random };

struct ReadCase {
  const char* label;
  Content content;
  std::size_t size;
  std::int64_t declaredDelta;    // added to the real size to make the declared one
  std::uint64_t declaredExact;   // when not 0, the declared size itself
  std::int64_t compressedDelta;  // added to the real compressed size
  bool whole;                    // expect the entry inflated in one call
  bool readsAll;                 // every byte comes out, then 0; else a read fails
};

// Reads everything in pieces of 64 KiB, as extraction does.
struct Outcome {
  std::string data;
  bool failed = false;
};

Outcome readAll(RawEntryReader& reader) {
  Outcome o;
  std::string piece(64 * 1024, '\0');
  for (;;) {
    const int n = reader.read(&piece[0], static_cast<unsigned>(piece.size()));
    if (n < 0) {
      o.failed = true;
      return o;
    }
    if (n == 0) return o;
    o.data.append(piece, 0, static_cast<std::size_t>(n));
  }
}

class RawEntryReaderTest : public testing::TestWithParam<ReadCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit-reader"};
};

TEST_P(RawEntryReaderTest, HandsOutExactlyTheDataWhateverTheDeclaredSizes) {
  const ReadCase& c = GetParam();
  const std::string data = c.content == Content::text ? wordText(c.size, 3) : randomBytes(c.size, 4);
  const std::string compressed = zlibDeflate6(data);
  // The entry's data sits after a few bytes of something else, and other
  // data follows it, as in an archive.
  const std::string before(37, 'h'), after(5000, 'd');
  suite_test::writeFile(tmp_ / "a.bin", before + compressed + after);
  platform::File file;
  ASSERT_EQ(file.open((tmp_ / "a.bin").string(), platform::FileAccess::read, platform::FileShare::readWrite,
                      platform::FileDisposition::openExisting),
            platform::kErrorSuccess);
  const std::uint64_t declared =
      c.declaredExact ? c.declaredExact : static_cast<std::uint64_t>(static_cast<std::int64_t>(c.size) + c.declaredDelta);
  // Read from the file, and from a view of it (data that runs past the view is read).
  platform::MappedFile map;
  ASSERT_EQ(map.map(file), platform::kErrorSuccess);
  const platform::MappedFile* const views[] = {nullptr, &map};
  for (const platform::MappedFile* view : views) {
    SCOPED_TRACE(view ? "mapped" : "read");
    RawEntryReader reader(file, before.size(),
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(compressed.size()) + c.compressedDelta),
                          Z_DEFLATED, declared, view);
    EXPECT_EQ(reader.inflatedWhole(), c.whole);
    const Outcome o = readAll(reader);
    if (c.readsAll) {
      ASSERT_FALSE(o.failed);
      EXPECT_EQ(o.data.size(), data.size());
      EXPECT_TRUE(o.data == data) << "data differs";
      EXPECT_EQ(reader.crc(), crcOf(data));
    } else {
      EXPECT_TRUE(o.failed) << "damaged data read as " << o.data.size() << " good bytes";
    }
  }
}

// Data held whole is handed out in one piece: inflated whole (its CRC counted
// already), or stored inside the view (counted as the caller passes it on);
// a streamed or read entry is not, and reads as before.
TEST(RawEntryReaderRest, WholeOrMappedDataComesInOnePiece) {
  suite_test::ScratchFolder tmp{"parcelkit-reader"};
  const std::string text = wordText(200000, 5), stored = randomBytes(300000, 6);
  const std::string deflated = zlibDeflate6(text);
  suite_test::writeFile(tmp / "a.bin", "hh" + deflated + stored);
  platform::File file;
  ASSERT_EQ(file.open((tmp / "a.bin").string(), platform::FileAccess::read, platform::FileShare::readWrite,
                      platform::FileDisposition::openExisting),
            platform::kErrorSuccess);
  platform::MappedFile map;
  ASSERT_EQ(map.map(file), platform::kErrorSuccess);
  std::size_t size = 0;
  bool counted = false;

  RawEntryReader whole(file, 2, deflated.size(), Z_DEFLATED, text.size());
  const unsigned char* rest = whole.takeRest(size, counted);
  ASSERT_NE(rest, nullptr);
  EXPECT_TRUE(counted);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest), size), text);
  EXPECT_EQ(whole.crc(), crcOf(text));
  char c;
  EXPECT_EQ(whole.read(&c, 1), 0);

  RawEntryReader inView(file, 2 + deflated.size(), stored.size(), 0, stored.size(), &map);
  rest = inView.takeRest(size, counted);
  ASSERT_NE(rest, nullptr);
  EXPECT_FALSE(counted);
  ASSERT_EQ(size, stored.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest), size), stored);
  inView.countCrc(rest, 1000);
  inView.countCrc(rest + 1000, size - 1000);
  EXPECT_EQ(inView.crc(), crcOf(stored));
  EXPECT_EQ(inView.read(&c, 1), 0);

  RawEntryReader readStored(file, 2 + deflated.size(), stored.size(), 0, stored.size());
  EXPECT_EQ(readStored.takeRest(size, counted), nullptr);
  const Outcome o = readAll(readStored);
  EXPECT_TRUE(o.data == stored);
  EXPECT_EQ(readStored.crc(), crcOf(stored));
}

constexpr std::size_t kMiB = 1024 * 1024;

const ReadCase kReadCases[] = {
    {"Empty", Content::text, 0, 0, 0, 0, true, true},
    {"OneByte", Content::random, 1, 0, 0, 0, true, true},
    {"SmallText", Content::text, 100000, 0, 0, 0, true, true},
    {"OneReadPiece", Content::text, 64 * 1024, 0, 0, 0, true, true},
    {"AtTheLimit", Content::random, kMiB, 0, 0, 0, true, true},
    {"OneOverTheLimit", Content::text, kMiB + 1, 0, 0, 0, false, true},
    // Streamed entries: the inflater may take all input ahead of its output,
    // so the end of the stream can still be inside it once the archive has
    // nothing more to hand over.
    {"StreamedTwoMiBText", Content::text, 2 * kMiB, 0, 0, 0, false, true},
    {"StreamedTwoMiBRandom", Content::random, 2 * kMiB, 0, 0, 0, false, true},
    {"StreamedOddSize", Content::text, 3 * kMiB + 17, 0, 0, 0, false, true},
    // Declared larger than the data: a whole buffer of the declared size,
    // of which only the real bytes come out; the caller sees the shortfall.
    {"DeclaredLarger", Content::text, 100000, 100, 0, 0, true, true},
    // Declared smaller: the data does not fit the buffer, so it is streamed
    // and the caller sees the surplus.
    {"DeclaredSmaller", Content::text, 100000, -100, 0, 0, false, true},
    {"DeclaredZeroForData", Content::random, 5000, -5000, 0, 0, false, true},
    // Declared far beyond the limit for a small entry: streamed, nothing of
    // the declared size is allocated.
    {"DeclaredTwoGiB", Content::text, 100000, 0, 0x7FFFFFF0u, 0, false, true},
    // Declared within the limit, inflating to three times more.
    {"DeclaredSmallInflatesLarge", Content::text, 3 * kMiB, 0, kMiB, 0, false, true},
    // The compressed size reaches into the bytes after the data: the deflate
    // stream ends on its own.
    {"CompressedSizeTooLarge", Content::text, 100000, 0, 0, 1000, true, true},
    // ... or runs past the end of the file.
    {"CompressedSizePastTheFile", Content::random, 100000, 0, 0, 9000, false, true},
    // The compressed size cuts the stream short: whole or streamed, it fails.
    {"CompressedSizeShortSmall", Content::text, 100000, 0, 0, -10, false, false},
    {"CompressedSizeShortLarge", Content::random, 2 * kMiB, 0, 0, -10, false, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, RawEntryReaderTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.label); });

}  // namespace
