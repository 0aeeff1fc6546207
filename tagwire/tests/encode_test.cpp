// Encoding chains into their binary form.
#include <cstring>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

struct ByteOrderCase {
  const char* name;
  unsigned flags;
  const Bytes* expected;
};

const ByteOrderCase kWorkedExampleOrders[] = {
    {"HostOrder", 0, &kWorkedExampleLittle},
    {"ExplicitLittle", TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN,
     &kWorkedExampleLittle},
    {"ExplicitBig", TLD::TLD_OPTION_EXPLICIT_ENDIAN, &kWorkedExampleBig},
    {"LittleWithoutExplicitIsHostOrder", TLD::TLD_OPTION_LITTLE_ENDIAN, &kWorkedExampleLittle},
    {"OtherBitsIgnored",
     TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_OWN_DATA | TLD::TLD_OPTION_SINGLE_NODE,
     &kWorkedExampleBig},
};

class WorkedExampleEncodeTest : public testing::TestWithParam<ByteOrderCase> {};

TEST_P(WorkedExampleEncodeTest, ByteForByte) {
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  auto chain = workedExample();
  EXPECT_EQ(chain->GetLength(), 11u);
  EXPECT_EQ(chain->GetTLDAndPeerLength(), 18u);
  EXPECT_EQ(hex(encode(*chain, GetParam().flags)), hex(*GetParam().expected));

  // Into a caller's buffer, larger than needed: same bytes, size says how many, the rest untouched.
  unsigned char buffer[32];
  std::memset(buffer, 0xEE, sizeof buffer);
  unsigned char* position = buffer;
  unsigned size = sizeof buffer;
  ASSERT_EQ(TLD::Encode(*chain, &position, size, GetParam().flags), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(position, buffer);
  EXPECT_EQ(size, 18u);
  EXPECT_EQ(hex(buffer, size), hex(*GetParam().expected));
  EXPECT_EQ(buffer[18], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, WorkedExampleEncodeTest, testing::ValuesIn(kWorkedExampleOrders),
                         [](const testing::TestParamInfo<ByteOrderCase>& info) { return info.param.name; });

struct HeaderCase {
  const char* name;
  TLD* (*make)();
  unsigned flags;
  Bytes start;  // the first bytes of the encoding
  unsigned size;
};

const HeaderCase kHeaders[] = {
    {"EmptyNode", [] { return new TLD(0); }, 0, {0x00, 0x00, 0x00}, 3},
    {"ThirtyTwoBytes", [] { return ownedZeros(1, 32); }, 0, {0x00, 0x01, 0x20, 0x00}, 35},
    {"TwoFiftySixBytes", [] { return ownedZeros(1, 256); }, 0, {0x04, 0x01, 0x00, 0x01, 0x00}, 260},
    {"ThreeHundredLittle",
     [] { return ownedZeros(7, 300); },
     TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN,
     {0x04, 0x07, 0x2C, 0x01},
     304},
    {"ThreeHundredBig",
     [] { return ownedZeros(7, 300); },
     TLD::TLD_OPTION_EXPLICIT_ENDIAN,
     {0x04, 0x07, 0x01, 0x2C},
     304},
    {"FourByteTag", [] { return new TLD(0xFFFFFFFF); }, 0, {0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 6},
    {"ThreeByteTagBig",
     [] { return new TLD(0x010203); },
     TLD::TLD_OPTION_EXPLICIT_ENDIAN,
     {0x80, 0x01, 0x02, 0x03, 0x00},
     5},
    // A length without data or list: the body is that many zero bytes, never read from null.
    {"LengthWithoutData",
     [] {
       TLD* node = new TLD(7);
       node->SetLength(5);
       return node;
     },
     0,
     {0x00, 0x07, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00},
     8},
};

class HeaderEncodeTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderEncodeTest, ControlTagAndLength) {
  std::unique_ptr<TLD> node(GetParam().make());
  const Bytes bytes = encode(*node, GetParam().flags);
  ASSERT_EQ(bytes.size(), GetParam().size);
  EXPECT_EQ(hex(Bytes(bytes.begin(), bytes.begin() + GetParam().start.size())), hex(GetParam().start));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderEncodeTest, testing::ValuesIn(kHeaders),
                         [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(EncodeTest, LeavesTheTreeAsItWas) {
  auto chain = workedExample();
  const Bytes first = encode(*chain);
  EXPECT_EQ(encode(*chain), first);
  EXPECT_EQ(chain->GetEmbeddedCount(), 2u);
  EXPECT_EQ(chain->GetPeerCount(nullptr), 1u);
}

TEST(EncodeTest, DataBytesAreCopiedUnconverted) {
  unsigned char number[] = {0x34, 0x12};
  TLD node(1, 2, number, 0);
  EXPECT_EQ(hex(encode(node, TLD::TLD_OPTION_EXPLICIT_ENDIAN)), "00 01 02 34 12");
}

// Every failure, under both throw settings: the codec returns its errors, never throws them.

class EncodeFailureTest : public ThrowModeTest {};

TEST_P(EncodeFailureTest, NullBufferPointer) {
  auto chain = workedExample();
  unsigned size = 99;
  EXPECT_EQ(TLD::Encode(*chain, nullptr, size, 0), TLD::TLD_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(size, 0u);
}

TEST_P(EncodeFailureTest, CallerBufferWithNoCapacity) {
  auto chain = workedExample();
  unsigned char buffer[32];
  unsigned char* position = buffer;
  unsigned size = 0;
  EXPECT_EQ(TLD::Encode(*chain, &position, size, 0), TLD::TLD_ERROR_SIZE_MISMATCH);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(position, buffer);
}

TEST_P(EncodeFailureTest, CallerBufferOneByteShort) {
  auto chain = workedExample();
  unsigned char buffer[17];
  std::memset(buffer, 0xEE, sizeof buffer);
  unsigned char* position = buffer;
  unsigned size = sizeof buffer;
  EXPECT_EQ(TLD::Encode(*chain, &position, size, 0), TLD::TLD_ERROR_OVERFLOW);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(position, buffer) << "the caller's buffer is handed back at its start";
  // The container and its list were written (14 bytes); the peer did not fit and was not begun.
  EXPECT_EQ(buffer[14], 0xEE);
}

TEST_P(EncodeFailureTest, ContainerLengthTooSmallForItsList) {
  // Built without maintaining the length: the allocated buffer is too small for the list, and
  // Encode releases it.
  TLD container(1);
  container.AddEmbedded(*new TLD(2, 0x1234u), 0);
  unsigned char* buffer = nullptr;
  unsigned size = 0;
  EXPECT_EQ(TLD::Encode(container, &buffer, size, 0), TLD::TLD_ERROR_OVERFLOW);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_P(EncodeFailureTest, InnerContainerLengthDisagreesWithItsList) {
  // outer(1) holds inner(2), which holds TLD(3, 7u) (4 bytes); the outer length always counts the
  // inner node as its header and length say, so only the inner list disagrees.
  struct Case {
    int change;
    TLD::TLD_ERROR expected;
  };
  for (const Case c : {Case{+2, TLD::TLD_ERROR_SIZE_MISMATCH}, Case{-1, TLD::TLD_ERROR_OVERFLOW}}) {
    TLD outer(1);
    TLD* inner = new TLD(2);
    inner->AddEmbedded(*new TLD(3, 7u), 1);
    inner->SetLength(inner->GetLength() + c.change);
    outer.AddEmbedded(*inner, 1);
    // A caller's buffer with room to spare, so only the disagreement can stop the encoding.
    unsigned char buffer[64];
    unsigned char* position = buffer;
    unsigned size = sizeof buffer;
    EXPECT_EQ(TLD::Encode(outer, &position, size, 0), c.expected) << c.change;
    EXPECT_EQ(size, 0u);
    unsigned char* allocated = nullptr;
    EXPECT_EQ(TLD::Encode(outer, &allocated, size, 0), c.expected) << c.change;
    EXPECT_EQ(allocated, nullptr);
  }
}

INSTANTIATE_THROW_MODES(EncodeFailureTest);

}  // namespace
