// The entry CRC against zlib's, whole and continued piece by piece: the
// system's fast build must agree with what every zip tool writes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "Crc32.h"
#include "SampleData.h"

namespace {

TEST(Crc32Test, AgreesWithZlibWholeAndInPieces) {
  const std::string data = parcelkit_test::randomBytes((1 << 20) + 77, 9);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  for (std::size_t size : {0u, 1u, 3u, 15u, 16u, 63u, 64u, 255u, 4096u, 65543u, (1u << 20) + 77}) {
    SCOPED_TRACE(size);
    const auto expected = static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(size)));
    EXPECT_EQ(parcelkit::crc32Update(0, bytes, size), expected);
    // Uneven pieces, as reads and inflater output arrive.
    std::uint32_t crc = 0;
    for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 + 1) {
      crc = parcelkit::crc32Update(crc, bytes + at, std::min(piece, size - at));
    }
    EXPECT_EQ(crc, expected);
  }
}

}  // namespace
