// Minimal sizes and byte orders of stored integers.
#include "tld_test_support.h"

namespace {

// One value, its minimal byte count, and its little-endian bytes; the big-endian bytes are the
// same in reverse.
struct NumberCase {
  unsigned long long value;
  unsigned size;
  Bytes little;  // as written least significant byte first
};

// The minimal size runs up to the highest nonzero byte: 0x10000 needs 3, 1 << 56 needs 8, and zero
// still takes 1.
const NumberCase kNumbers[] = {
    {0, 1, {0x00}},
    {0xFF, 1, {0xFF}},
    {0x100, 2, {0x00, 0x01}},
    {0x1234, 2, {0x34, 0x12}},
    {0x10000, 3, {0x00, 0x00, 0x01}},
    {0xFFFFFFFF, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
    {0x100000000ULL, 5, {0x00, 0x00, 0x00, 0x00, 0x01}},
    {1ULL << 56, 8, {0, 0, 0, 0, 0, 0, 0, 0x01}},
    {0x0102030405060708ULL, 8, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, WritesAndReadsMinimalSizeInBothByteOrders) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(TLD::CalculateMinimumSizeToStoreNumber(c.value), c.size);

  const Bytes big(c.little.rbegin(), c.little.rend());
  for (unsigned littleEndian : {1u, 0u}) {
    const Bytes& expected = littleEndian ? c.little : big;
    unsigned char out[9];
    // The 0xEE fill shows any byte written past the minimal size.
    std::fill(std::begin(out), std::end(out), 0xEE);
    // SetEndianNumber returns the number of bytes it wrote, which must be the minimal size.
    EXPECT_EQ(TLD::SetEndianNumber(out, c.value, littleEndian), c.size);
    EXPECT_EQ(hex(out, c.size), hex(expected)) << "littleEndian " << littleEndian;
    EXPECT_EQ(out[c.size], 0xEE) << "wrote past the minimal size";
    EXPECT_EQ(TLD::GetEndianNumber(out, c.size, littleEndian), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, NumberTest, testing::ValuesIn(kNumbers));

// Bytes 01 02 03 read as 0x030201 little-endian and 0x010203 big-endian. A zero length or a null
// pointer reads as 0.
TEST(NumberTest, ReadsAnyLengthUpToEight) {
  unsigned char bytes[] = {0x01, 0x02, 0x03};
  EXPECT_EQ(TLD::GetEndianNumber(bytes, 0, 1), 0u);
  EXPECT_EQ(TLD::GetEndianNumber(bytes, 3, 1), 0x030201u);
  EXPECT_EQ(TLD::GetEndianNumber(bytes, 3, 0), 0x010203u);
  EXPECT_EQ(TLD::GetEndianNumber(nullptr, 4, 1), 0u);
}

TEST(NumberTest, HostByteOrderMatchesMemory) {
  const unsigned one = 1;
  // On a little-endian host the first byte in memory of an unsigned 1 is 1; on a big-endian host
  // it is 0.
  EXPECT_EQ(TLD::IsNativeEndianLittle(), *reinterpret_cast<const unsigned char*>(&one));
}

class NumberOverflowTest : public ThrowModeTest {};

// Nine bytes are one too many. With throwing off, only the first eight are read big-endian, giving
// 0x0102030405060708.
TEST_P(NumberOverflowTest, MoreThanEightBytesReportsOverflowAndReadsTheFirstEight) {
  unsigned char bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  unsigned long long value = 0;
  EXPECT_EQ(reported([&] { value = TLD::GetEndianNumber(bytes, 9, 0); }),
            throwing() ? TLD::TLD_ERROR_OVERFLOW : TLD::TLD_ERROR_NONE);
  if (!throwing()) {
    EXPECT_EQ(value, 0x0102030405060708ULL);
  }
}

INSTANTIATE_THROW_MODES(NumberOverflowTest);

}  // namespace
