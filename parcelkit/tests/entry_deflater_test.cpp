// The zipper's deflate step: pieces that deflate cannot shrink are stored
// inside the deflate stream, everything else is deflated at the default level
// exactly as zlib does it, and archives stay as small as zlib's.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "EntryDeflater.h"
#include "IncompressibleData.h"
#include "parcelkit/VNTZipper.h"
#include "SampleData.h"
#include "suite_test/files.h"

namespace {

using parcelkit::EntryDeflater;

using parcelkit_test::randomBytes;
using parcelkit_test::wordText;
using parcelkit_test::zlibDeflate6;

// Base64 of random bytes: 6 bits in every byte, which deflate's Huffman codes shrink.
std::string base64OfRandom(std::size_t size, unsigned seed) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 rng(seed);
  std::string text(size, '\0');
  for (char& c : text) c = kAlphabet[rng() % 64];
  return text;
}

// Bytes drawn from 200 of the 256 values: 7.6 bits each, still worth deflating.
std::string narrowRandom(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng() % 200);
  return data;
}

// Inflates raw deflate data; false for data that is not a whole stream.
bool inflateRaw(const std::string& compressed, std::string& out) {
  z_stream s{};
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  s.avail_in = static_cast<uInt>(compressed.size());
  out.clear();
  int result = Z_OK;
  char buffer[16384];
  while (result == Z_OK) {
    s.next_out = reinterpret_cast<Bytef*>(buffer);
    s.avail_out = sizeof buffer;
    result = inflate(&s, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - s.avail_out);
  }
  inflateEnd(&s);
  return result == Z_STREAM_END;
}

// ---- telling incompressible data apart -------------------------------------

struct SampleCase {
  const char* label;
  std::function<std::string()> make;
  bool incompressible;
};

class IncompressibleDataTest : public testing::TestWithParam<SampleCase> {};

TEST_P(IncompressibleDataTest, JudgesThePiece) {
  const std::string data = GetParam().make();
  EXPECT_EQ(parcelkit::looksIncompressible(reinterpret_cast<const unsigned char*>(data.data()), data.size()),
            GetParam().incompressible);
}

const SampleCase kSamples[] = {
    {"Random600", [] { return randomBytes(600, 1); }, true},
    {"Random4K", [] { return randomBytes(4096, 2); }, true},
    {"Random64K", [] { return randomBytes(65536, 3); }, true},
    // Too few bytes to tell: deflated, which costs little at that size.
    {"Random100", [] { return randomBytes(100, 4); }, false},
    {"Text64K", [] { return wordText(65536, 5); }, false},
    {"Zeros64K", [] { return std::string(65536, '\0'); }, false},
    {"Base64", [] { return base64OfRandom(65536, 6); }, false},
    {"TwoHundredValues", [] { return narrowRandom(65536, 7); }, false},
    // Half random, half text: the runs the sample takes span both.
    {"TextInTheMiddleQuarters", [] { return randomBytes(16384, 8) + wordText(32768, 9) + randomBytes(16384, 10); }, false},
};

INSTANTIATE_TEST_SUITE_P(Pieces, IncompressibleDataTest, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<SampleCase>& i) { return std::string(i.param.label); });

// ---- the deflate stream -------------------------------------------------------

// Deflates `data` in pieces of `piece` bytes, as the zipper hands them over.
std::string deflateInPieces(const std::string& data, std::size_t piece, std::uint64_t* storedPieces = nullptr,
                            std::uint32_t* crc = nullptr) {
  std::string out;
  EntryDeflater deflater(
      [](void* context, const unsigned char* bytes, std::size_t size) {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
        return true;
      },
      &out);
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::size_t n = std::min(piece, data.size() - at);
    EXPECT_TRUE(deflater.write(reinterpret_cast<const unsigned char*>(data.data()) + at, n));
  }
  EXPECT_TRUE(deflater.finish());
  EXPECT_EQ(deflater.size(), data.size());
  if (storedPieces) *storedPieces = deflater.storedPieces();
  if (crc) *crc = deflater.crc();
  return out;
}

struct StreamCase {
  const char* label;
  std::function<std::string()> make;
  bool sameAsZlib;  // byte for byte what zlib makes at the default level
  std::uint64_t storedPieces;
};

class EntryDeflaterTest : public testing::TestWithParam<StreamCase> {};

TEST_P(EntryDeflaterTest, InflatesBackAndIsNoLargerThanZlibMakesIt) {
  const StreamCase& c = GetParam();
  const std::string data = c.make();
  std::uint64_t stored = 0;
  std::uint32_t crc = 0;
  const std::string ours = deflateInPieces(data, 64 * 1024, &stored, &crc);
  std::string back;
  ASSERT_TRUE(inflateRaw(ours, back));
  EXPECT_TRUE(back == data) << "inflated data differs";
  EXPECT_EQ(crc, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()))));
  EXPECT_EQ(stored, c.storedPieces);
  const std::string zlib6 = zlibDeflate6(data);
  if (c.sameAsZlib) {
    EXPECT_TRUE(ours == zlib6) << ours.size() << " bytes against zlib's " << zlib6.size();
  }
  EXPECT_LE(static_cast<double>(ours.size()), zlib6.size() * 1.001 + 16);
}

const StreamCase kStreams[] = {
    {"Empty", [] { return std::string(); }, true, 0},
    {"Text", [] { return wordText(300000, 11); }, true, 0},
    {"Base64", [] { return base64OfRandom(200000, 12); }, true, 0},
    {"Random", [] { return randomBytes(300000, 13); }, false, 5},
    // Text, random, text: the level changes twice inside one stream.
    {"Mixed", [] { return wordText(131072, 14) + randomBytes(196608, 15) + wordText(131072, 16); }, false, 3},
};

INSTANTIATE_TEST_SUITE_P(Contents, EntryDeflaterTest, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& i) { return std::string(i.param.label); });

// ---- the zipper writes it ------------------------------------------------------

// The compressed bytes of an archive's single entry, and its method.
std::string rawEntryData(const std::string& archive, int& method) {
  std::string data;
  unzFile zip = unzOpen64(archive.c_str());
  EXPECT_NE(zip, nullptr);
  if (!zip) return data;
  int level = 0;
  EXPECT_EQ(unzGoToFirstFile(zip), UNZ_OK);
  EXPECT_EQ(unzOpenCurrentFile2(zip, &method, &level, 1), UNZ_OK);
  char buffer[16384];
  int n;
  while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(n, 0);
  unzCloseCurrentFile(zip);
  unzClose(zip);
  return data;
}

TEST(ZipperDeflateTest, RandomDataIsStoredInsideADeflatedEntryAndTextDeflatedAsZlibDoes) {
  suite_test::ScratchFolder tmp{"parcelkit-deflate"};
  const std::string random = randomBytes(200000, 21);
  const std::string text = wordText(200000, 22);
  suite_test::writeFile(tmp / "random.bin", random);
  suite_test::writeFile(tmp / "text.txt", text);
  for (const char* name : {"random.bin", "text.txt"}) {
    SCOPED_TRACE(name);
    {
      VNTZipper zipper;
      ASSERT_TRUE(zipper.openZip((tmp / (std::string(name) + ".zip")).string().c_str(), false));
      ASSERT_TRUE(zipper.addFileToZip((tmp / name).string().c_str()));
      ASSERT_TRUE(zipper.closeZip());
    }
    int method = -1;
    const std::string compressed = rawEntryData((tmp / (std::string(name) + ".zip")).string(), method);
    EXPECT_EQ(method, Z_DEFLATED);
    std::string back;
    ASSERT_TRUE(inflateRaw(compressed, back));
    const std::string& source = std::string(name) == "random.bin" ? random : text;
    EXPECT_TRUE(back == source);
    if (&source == &text) {
      EXPECT_TRUE(compressed == zlibDeflate6(text));
    } else {
      // A stored block (type 00) opens the stream, longer than the 16 Ki
      // symbols after which the default level ends its blocks (level 0 fills
      // blocks of at least 32 KiB): the data went through level 0, not
      // through a search for matches. Fewer, longer blocks also make it
      // smaller than the default level makes it.
      ASSERT_GE(compressed.size(), 5u);
      EXPECT_EQ((compressed[0] >> 1) & 3, 0);
      const unsigned length = static_cast<unsigned char>(compressed[1]) | static_cast<unsigned char>(compressed[2]) << 8;
      EXPECT_GE(length, 32768u);
      EXPECT_LE(compressed.size(), random.size() + 5 * (random.size() / 32768 + 1));
    }
  }
}

}  // namespace
