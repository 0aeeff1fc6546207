// The node: construction, data ownership and the inline buffer, sizes, control byte, clearing.
#include <cstring>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

// Sixty-two characters followed by zero bytes in a 64-byte array; BytesAsString expects the node
// to measure the text up to the first zero, giving 62, while the 40-byte copies used further down
// exceed the 32 bytes a node holds inline.
unsigned char kSource[64] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kAbc[] = "abc";
// EmptyTextReferenced checks that a referencing node keeps this exact address even though the
// length is zero.
const char kEmpty[] = "";

// One constructor call and the node state it must produce.
struct ConstructorCase {
  const char* name;
  TLD* (*make)();
  unsigned length;
  Bytes data;              // expected data bytes (empty: no data)
  const void* referenced;  // data pointer expected when the node refers to caller memory
  // Whether TLD_OPTION_OWN_DATA must be set; owned cases must also keep their bytes in the node's
  // inline buffer.
  bool owned;
};

// Numbers are stored in their minimal little-endian byte count, so 0x1234 gives 2 bytes 34 12 and
// zero still takes 1 byte. A copy flag of 1 copies the bytes, 0 refers to the caller's memory.
// Zero length or empty text leaves no owned data even when a copy is asked for, while a reference
// to empty text still keeps the pointer.
const ConstructorCase kConstructors[] = {
    {"NumberZero", [] { return new TLD(7, 0u); }, 1, {0x00}, nullptr, true},
    {"Number1234", [] { return new TLD(7, 0x1234u); }, 2, {0x34, 0x12}, nullptr, true},
    {"BigNumber", [] { return new TLD(7, 0x100000000ULL, 0); }, 5, {0, 0, 0, 0, 1}, nullptr, true},
    {"TextCopied", [] { return new TLD(1, kAbc, 1); }, 3, {'a', 'b', 'c'}, nullptr, true},
    {"TextReferenced", [] { return new TLD(1, kAbc, 0); }, 3, {'a', 'b', 'c'}, kAbc, false},
    {"BytesAsString", [] { return new TLD(1, kSource, 0); }, 62, Bytes(kSource, kSource + 62), kSource,
     false},
    {"LengthCopied", [] { return new TLD(1, 3, kSource, 1); }, 3, {'0', '1', '2'}, nullptr, true},
    {"LengthReferenced", [] { return new TLD(1, 3, kSource, 0); }, 3, {'0', '1', '2'}, kSource, false},
    {"LengthZeroTakesNoData", [] { return new TLD(1, 0, kSource, 1); }, 0, {}, nullptr, false},
    {"EmptyTextCopiedHasNoData", [] { return new TLD(1, kEmpty, 1); }, 0, {}, nullptr, false},
    {"EmptyTextReferenced", [] { return new TLD(1, kEmpty, 0); }, 0, {}, kEmpty, false},
};

class ConstructorTest : public testing::TestWithParam<ConstructorCase> {};

TEST_P(ConstructorTest, HoldsTheExpectedData) {
  // The number cases list bytes in little-endian order, so they only hold on a little-endian host.
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  const ConstructorCase& c = GetParam();
  // The unique_ptr deletes the node, which releases any data it owns.
  std::unique_ptr<TLD> node(c.make());
  EXPECT_EQ(node->GetLength(), c.length);
  EXPECT_EQ(node->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), c.owned ? 1u : 0u);
  EXPECT_EQ(node->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN), 1u);
  EXPECT_EQ(node->IsAsciiMode(), 0u);
  EXPECT_EQ(node->GetEmbedded(), nullptr);
  EXPECT_EQ(node->GetPeer(), nullptr);
  // The data pointer is pinned only where the case allows it: the caller's address for references,
  // null when no data is expected; owned copies are checked against the inline buffer below.
  if (c.referenced != nullptr) {
    EXPECT_EQ(static_cast<const void*>(node->GetData()), c.referenced);
  } else if (c.data.empty()) {
    EXPECT_EQ(node->GetData(), nullptr);
  }
  if (c.owned) {
    // Owned data of up to 32 bytes sits in the node, followed by zeros.
    EXPECT_EQ(TLDInternals::inBuffer(*node), 1);
    EXPECT_EQ(node->GetData(), TLDInternals::buffer(*node));
    // For Number1234 the length is 2, so inline bytes 2 to 31 must all be zero.
    for (unsigned i = c.length; i < 32; ++i) EXPECT_EQ(TLDInternals::buffer(*node)[i], 0) << i;
  }
  // Comparing hex strings gives readable byte dumps when a case fails.
  EXPECT_EQ(hex(dataOf(*node)), hex(c.data));
}

INSTANTIATE_TEST_SUITE_P(Constructors, ConstructorTest, testing::ValuesIn(kConstructors),
                         [](const testing::TestParamInfo<ConstructorCase>& info) { return info.param.name; });

TEST(ConstructorTest, ATagConvertsToAnEmptyNode) {
  TLD node = 5u;  // copy-initialization from a tag, as callers write it
  EXPECT_EQ(node.GetTag(), 5u);
  EXPECT_EQ(node.GetLength(), 0u);
  EXPECT_EQ(node.GetData(), nullptr);
}

// One CopyData call and where its bytes must end up; a capacity of 0 asks for no room beyond the
// length.
struct CopyDataCase {
  const char* name;
  bool withSource;
  unsigned length;
  unsigned capacity;
  bool inline_;
  // For inline cases this is 32, the whole inline buffer; for heap cases it is the larger of
  // length and capacity, the most the test reads.
  unsigned zeroedUpTo;  // bytes after the data that must be zero
};

// The inline limit is 32 bytes: 32 stays inline and 33 goes to the heap. A capacity above 32 also
// forces the heap, as 5 bytes with capacity 33 shows. 5 bytes with capacity 10 stay inline with
// all 27 following bytes zero. A capacity of 4 under a length of 20 is raised to the length. 40
// bytes with capacity 50 leave bytes 40 to 49 zero.
const CopyDataCase kCopyData[] = {
    {"ThirtyTwoStaysInline", true, 32, 0, true, 32},
    {"ThirtyThreeGoesToHeap", true, 33, 0, false, 33},
    {"CapacityKeepsInlineTailZero", true, 5, 10, true, 32},
    {"CapacityBelowLengthIsRaised", true, 20, 4, true, 32},
    {"HeapCapacityTailZero", true, 40, 50, false, 50},
    {"CapacityAboveInlineGoesToHeap", true, 5, 33, false, 33},
    {"NullSourceGivesZeros", false, 40, 0, false, 40},
    {"NullSourceGivesZerosInline", false, 32, 0, true, 32},
};

class CopyDataTest : public testing::TestWithParam<CopyDataCase> {};

TEST_P(CopyDataTest, OwnsACopyFollowedByZeros) {
  const CopyDataCase& c = GetParam();
  TLD node(1, 0x5555u);  // replaces previous inline data
  // Without a source the copy is all zero bytes.
  node.CopyData(c.withSource ? kSource : nullptr, c.length, c.capacity);
  ASSERT_NE(node.GetData(), nullptr);
  EXPECT_EQ(node.GetLength(), c.length);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
  EXPECT_EQ(TLDInternals::inBuffer(node), c.inline_ ? 1 : 0);
  // The data pointer equals the inline buffer exactly when the bytes are inline.
  EXPECT_EQ(node.GetData() == TLDInternals::buffer(node), c.inline_);
  const Bytes expected = c.withSource ? Bytes(kSource, kSource + c.length) : Bytes(c.length, 0);
  EXPECT_EQ(hex(dataOf(node)), hex(expected));
  // Reads stop at zeroedUpTo because a heap block is only expected to hold that many bytes.
  for (unsigned i = c.length; i < c.zeroedUpTo; ++i) EXPECT_EQ(node.GetData()[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyDataTest, testing::ValuesIn(kCopyData),
                         [](const testing::TestParamInfo<CopyDataCase>& info) { return info.param.name; });

// Copying zero bytes frees the 40-byte heap copy and leaves neither data nor ownership.
TEST(CopyDataTest, ZeroLengthLeavesNoData) {
  TLD node(1, 40, kSource, 1);
  node.CopyData(kSource, 0, 0);
  EXPECT_EQ(node.GetData(), nullptr);
  EXPECT_EQ(node.GetLength(), 0u);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
}

TEST(SetDataTest, ReleasesOwnedDataAndRefersWithoutOwning) {
  unsigned char mine[] = {9, 8, 7};
  TLD node(1, 40, kSource, 1);  // heap copy: released here, or the leak check fails
  node.SetData(mine);
  EXPECT_EQ(node.GetData(), mine);
  EXPECT_EQ(node.GetLength(), 40u) << "SetData leaves the length alone";
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
  EXPECT_EQ(TLDInternals::inBuffer(node), 0);
  // With length 3 and a null pointer the node no longer refers to mine; because it never owned
  // mine, mine must stay untouched.
  node.SetLength(3);
  node.SetData(nullptr);
  EXPECT_EQ(mine[0], 9);  // referenced memory is never freed or written
}

// A tag and a length, with the number of header bytes each must take.
struct SizeCase {
  unsigned tag;
  unsigned length;
  unsigned tagLength;
  unsigned lengthLength;
};

// Each field takes the minimal byte count of its value: 0xFF fits 1 byte, 0x100 needs 2, 0x10000
// needs 3, and zero still takes 1.
const SizeCase kSizes[] = {
    {0, 0, 1, 1},
    {0xFF, 0xFF, 1, 1},
    {0x100, 0x100, 2, 2},
    {0xFFFF, 0x10000, 2, 3},
    {0xFFFFFFFF, 0xFFFFFFFF, 4, 4},
};

class SizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeTest, TagAndLengthSettersKeepTheControlFields) {
  const SizeCase& c = GetParam();
  TLD node(0);
  node.SetTag(c.tag);
  node.SetLength(c.length);
  const unsigned char control = TLDInternals::control(node);
  // Bits 6 and 7 of the control byte hold the tag byte count minus one, and bits 2 to 4 hold the
  // length byte count minus one. For tag 0xFFFF and length 0x10000 they hold 1 and 2.
  EXPECT_EQ(((control >> 6) & 3) + 1u, c.tagLength);
  EXPECT_EQ(((control >> 2) & 7) + 1u, c.lengthLength);
  // The header is the control byte plus the tag and length bytes: for 0x100 and 0x100 that is 1 +
  // 2 + 2 = 5.
  EXPECT_EQ(node.GetHeaderLength(), 1 + c.tagLength + c.lengthLength);
  // The declared length counts toward the total even though no data is set.
  EXPECT_EQ(node.GetTLDLength(), node.GetHeaderLength() + c.length);
  EXPECT_EQ(node.GetData(), nullptr) << "SetLength touches nothing else";
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeTest, testing::ValuesIn(kSizes));

TEST(SizeTest, ChainLengthSumsEveryNode) {
  TLD head(1, 0x1234u);               // 3 + 2
  head.AddPeer(*new TLD(0x100));      // 4 + 0
  head.AddPeer(*ownedZeros(2, 300));  // 1 + 1 + 2 + 300
  // 5 + 4 + 304 = 313 over the three nodes of the chain.
  EXPECT_EQ(head.GetTLDAndPeerLength(), 5u + 4u + 304u);
  // From the second node on only its own bytes and those of later peers count: 4 + 304.
  EXPECT_EQ(head.GetPeer()->GetTLDAndPeerLength(), 308u);
}

// Only the value 1 sets an option bit; 2 clears it just as 0 does. SINGLE_NODE is bit 0x20, and
// clearing OWN_DATA out of 0xFFF leaves 0xFFD, so OWN_DATA is bit 0x2.
TEST(LocalOptionTest, OnlyOneSetsBits) {
  TLD node(0);
  node.SetLocalOptions(0);
  node.SetLocalOption(TLD::TLD_OPTION_SINGLE_NODE, 1);
  EXPECT_EQ(node.GetLocalOptions(), 0x20u);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_SINGLE_NODE), 1u);
  node.SetLocalOption(TLD::TLD_OPTION_SINGLE_NODE, 2);
  EXPECT_EQ(node.GetLocalOptions(), 0u);
  node.SetLocalOptions(0xFFF);
  node.SetLocalOption(TLD::TLD_OPTION_OWN_DATA, 0);
  EXPECT_EQ(node.GetLocalOptions(), 0xFFDu);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
}

// With the last argument 1, controlAdmin writes value into the field; with 0 it reads the field
// into value. 3 in the tag-length field gives 0xC0. 0xFF is masked to 7 in bits 2 to 4, giving
// 0xDC. Clearing the tag field leaves 0x1C, which reads back as 7. Setting the embedded bit (0x20)
// and the ascii bit then gives 0x3D, so the ascii bit is 0x01.
TEST(ControlTest, FieldsAreShiftedAndMasked) {
  unsigned char control = 0;
  unsigned char value = 3;
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_TAG_LENGTH, control, value, 1);
  EXPECT_EQ(control, 0xC0);
  value = 0xFF;  // bits beyond the field are dropped
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_LENGTH_LENGTH, control, value, 1);
  EXPECT_EQ(control, 0xDC);
  value = 0;
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_TAG_LENGTH, control, value, 1);
  EXPECT_EQ(control, 0x1C);
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_LENGTH_LENGTH, control, value, 0);
  EXPECT_EQ(value, 7);
  value = 1;
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_EMBEDDED, control, value, 1);
  TLDInternals::controlAdmin(TLD::TLD_CONTROL_ASCII, control, value, 1);
  EXPECT_EQ(control, 0x3D);
}

// Clear deletes the peer chain, including the 40-byte heap peer, and the embedded children. It
// resets tag and length to zero, so the header falls back to 1 + 1 + 1 = 3 bytes, and it keeps the
// local options except ownership.
TEST(ClearTest, FreesChainAndSubtreesAndKeepsOptionsButOwnership) {
  auto head = workedExample();
  head->AddPeer(*new TLD(3, 40, kSource, 1));
  head->SetLocalOption(TLD::TLD_OPTION_SINGLE_NODE, 1);
  head->Clear();
  EXPECT_EQ(head->GetTag(), 0u);
  EXPECT_EQ(head->GetLength(), 0u);
  EXPECT_EQ(head->GetHeaderLength(), 3u);
  EXPECT_EQ(head->GetPeer(), nullptr);
  EXPECT_EQ(head->GetEmbedded(), nullptr);
  EXPECT_EQ(TLDInternals::control(*head) & 0x20, 0) << "embedded bit";
  EXPECT_EQ(head->GetLocalOption(TLD::TLD_OPTION_SINGLE_NODE), 1u);

  // A node owning a heap copy frees it on Clear and drops TLD_OPTION_OWN_DATA.
  TLD owner(1, 40, kSource, 1);
  owner.Clear();
  EXPECT_EQ(owner.GetData(), nullptr);
  EXPECT_EQ(owner.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
}

// Failure table of the node: the state left behind under either throw setting.

class NodeFailureTest : public ThrowModeTest {};

// Data and embedded children exclude each other: the children are deleted before the error is
// raised. With throwing on the data stays null; with it off the call goes on and refers to mine.
TEST_P(NodeFailureTest, SetDataOnAContainerDeletesTheListFirst) {
  unsigned char mine[] = {1, 2};
  TLD node(1);
  node.AddEmbedded(*new TLD(2, 0x33u), 1);
  EXPECT_EQ(reported([&] { node.SetData(mine); }),
            throwing() ? TLD::TLD_ERROR_DATA_AND_EMBEDDED : TLD::TLD_ERROR_NONE);
  EXPECT_EQ(node.GetEmbedded(), nullptr);
  EXPECT_EQ(TLDInternals::control(node) & 0x20, 0);
  EXPECT_EQ(node.GetData(), throwing() ? nullptr : mine);
}

// Same rule for CopyData: with throwing off the 40-byte copy is made and owned after the children
// are gone.
TEST_P(NodeFailureTest, CopyDataOnAContainerDeletesTheListFirst) {
  TLD node(1);
  node.AddEmbedded(*new TLD(2, 0x33u), 1);
  EXPECT_EQ(reported([&] { node.CopyData(kSource, 40, 0); }),
            throwing() ? TLD::TLD_ERROR_DATA_AND_EMBEDDED : TLD::TLD_ERROR_NONE);
  EXPECT_EQ(node.GetEmbedded(), nullptr);
  if (throwing()) {
    EXPECT_EQ(node.GetData(), nullptr);
  } else {
    EXPECT_EQ(hex(dataOf(node)), hex(Bytes(kSource, kSource + 40)));
    EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
  }
}

// Field 5 is outside the control fields, so the control byte is left alone in both modes and for
// both directions. A read still zeroes value, while a write leaves it unchanged.
TEST_P(NodeFailureTest, ControlFieldOutOfRangeChangesNothing) {
  for (unsigned set : {0u, 1u}) {
    unsigned char control = 0x5A;
    unsigned char value = 3;
    EXPECT_EQ(
        reported([&] { TLDInternals::controlAdmin(static_cast<TLD::TLD_CONTROL>(5), control, value, set); }),
        throwing() ? TLD::TLD_ERROR_OUT_OF_RANGE : TLD::TLD_ERROR_NONE);
    EXPECT_EQ(control, 0x5A);
    EXPECT_EQ(value, set == 0 ? 0 : 3);
  }
}

// Runs each failure test once with throwing on and once with it off.
INSTANTIATE_THROW_MODES(NodeFailureTest);

}  // namespace
