// Decoding the binary form into nodes.
#include <cstring>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

// Asks Decode to copy each node's data, so the nodes no longer point into the input; the memset at
// the end of IntoANewChain shows the difference.
const unsigned kOwn = TLD::TLD_OPTION_OWN_DATA;
// EXPLICIT_ENDIAN alone selects big-endian fields, as ByteOrderFollowsTheFlags shows; adding
// LITTLE_ENDIAN selects little-endian.
const unsigned kExplicitLittle = TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN;

struct WorkedExampleDecodeCase {
  const char* name;
  unsigned flags;
};

// All four cases expect the same tree, because on a little-endian host the default order and
// explicit little order read the input the same way.
const WorkedExampleDecodeCase kWorkedExampleDecodes[] = {
    {"Referenced", 0},
    {"OwnData", kOwn},
    {"ExplicitLittle", kExplicitLittle},
    {"ExplicitLittleOwnData", kExplicitLittle | kOwn},
};

class WorkedExampleDecodeTest : public testing::TestWithParam<WorkedExampleDecodeCase> {
 protected:
  // kWorkedExampleLittle is in little order, and flag 0 reads it in host order, so the shared
  // expectations hold only on a little-endian host.
  void SetUp() override { SKIP_UNLESS_LITTLE_ENDIAN_HOST(); }

  bool owning() const { return (GetParam().flags & kOwn) != 0; }

  // The decoded container with its two embedded nodes; input is the buffer decoded from.
  void expectWorkedExample(const TLD& container, const unsigned char* input) {
    EXPECT_EQ(container.GetTag(), 0x10u);
    // The body is 11 bytes: the number node takes 3 header bytes and 2 data bytes, and the text
    // node takes control, a two-byte tag and a length (4 bytes) plus 2 data bytes.
    EXPECT_EQ(container.GetLength(), 11u);
    // A container keeps only its embedded list and never has a data pointer of its own.
    EXPECT_EQ(container.GetData(), nullptr);
    ASSERT_EQ(container.GetEmbeddedCount(), 2u);
    const TLD& number = container.GetEmbeddedAt(0);
    const TLD& text = container.GetEmbeddedAt(1);
    EXPECT_EQ(number.GetTag(), 0x01u);
    EXPECT_EQ(hex(dataOf(number)), "34 12");
    // The data bytes 34 12 read in little order give 0x1234.
    EXPECT_EQ(TLD::GetEndianNumber(number.GetData(), number.GetLength(),
                                   number.GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN)),
              0x1234u);
    EXPECT_EQ(text.GetTag(), 0x0102u);
    EXPECT_EQ(hex(dataOf(text)), "68 69");
    // Every decoded node records the input's byte order, but only leaves carry the own-data bit,
    // and only when kOwn was passed.
    for (const TLD* node : {&container, &number, &text}) {
      EXPECT_EQ(node->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN), 1u);
      EXPECT_EQ(node->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), node == &container || !owning() ? 0u : 1u);
    }
    if (!owning()) {
      // Offsets in the input: the container header is 0..2, the number header 3..5 with data at 6,
      // and the text header 8..11 with data at 12.
      EXPECT_EQ(number.GetData(), input + 6) << "points into the input";
      EXPECT_EQ(text.GetData(), input + 12);
    }
  }
};

TEST_P(WorkedExampleDecodeTest, IntoANewChain) {
  Bytes input = kWorkedExampleLittle;
  TLD* chain = nullptr;
  ASSERT_EQ(TLD::Decode(input.data(), &chain, input.size(), GetParam().flags), TLD::TLD_ERROR_NONE);
  std::unique_ptr<TLD> owner(chain);
  expectWorkedExample(*chain, input.data());
  // The container is followed by exactly one top-level peer, the one-byte node at offset 14.
  ASSERT_EQ(chain->GetPeerCount(nullptr), 1u);
  EXPECT_EQ(chain->GetPeer()->GetTag(), 0x20u);
  EXPECT_EQ(hex(dataOf(*chain->GetPeer())), "05");
  // The tree re-encodes to the exact input, so nothing was lost or normalised.
  EXPECT_EQ(hex(encode(*chain)), hex(kWorkedExampleLittle));

  // Overwriting the input shows whether the nodes copied their data.
  std::memset(input.data(), 0xAA, input.size());
  // Referenced nodes now read the overwritten 0xAA bytes, while owning nodes still read their
  // copies.
  EXPECT_EQ(hex(dataOf(chain->GetEmbeddedAt(1))), owning() ? "68 69" : "aa aa");
}

TEST_P(WorkedExampleDecodeTest, AppendedToAnExistingNode) {
  Bytes input = kWorkedExampleLittle;
  TLD parent(0x77);
  TLD* existing = new TLD(0x99, 1u);
  // The 1 makes AddEmbedded count the child in the parent's length, so the later comparison checks
  // a non-zero value.
  parent.AddEmbedded(*existing, 1);
  const unsigned length = parent.GetLength();
  TLD* into = &parent;
  // Passing a non-null node makes Decode append every top-level node it reads to that node's
  // embedded list, and the node pointer is left unchanged.
  ASSERT_EQ(TLD::Decode(input.data(), &into, input.size(), GetParam().flags), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(into, &parent);
  EXPECT_EQ(parent.GetLength(), length) << "the length is the caller's to keep";
  ASSERT_EQ(parent.GetEmbeddedCount(), 3u);
  // The node that was already there stays first, and the decoded container and its peer follow it
  // at indices 1 and 2.
  EXPECT_EQ(parent.GetEmbedded(), existing);
  expectWorkedExample(parent.GetEmbeddedAt(1), input.data());
  EXPECT_EQ(parent.GetEmbeddedAt(2).GetTag(), 0x20u);
}

TEST_P(WorkedExampleDecodeTest, SingleNodeKeepsTheBodyAsData) {
  Bytes input = kWorkedExampleLittle;
  TLD* node = nullptr;
  // SINGLE_NODE reads only the first node and keeps its 11-byte body as raw data instead of
  // parsing it into a list.
  ASSERT_EQ(TLD::Decode(input.data(), &node, input.size(), GetParam().flags | TLD::TLD_OPTION_SINGLE_NODE),
            TLD::TLD_ERROR_NONE);
  std::unique_ptr<TLD> owner(node);
  EXPECT_EQ(node->GetTag(), 0x10u);
  EXPECT_EQ(node->GetPeer(), nullptr) << "further input is ignored";
  EXPECT_EQ(node->GetEmbedded(), nullptr);
  // 0x20 is the embedded bit; it is cleared because the body is held as data.
  EXPECT_EQ(TLDInternals::control(*node) & 0x20, 0);
  // Bytes 3 through 13 are exactly the container's body.
  EXPECT_EQ(hex(dataOf(*node)), hex(Bytes(input.begin() + 3, input.begin() + 14)));
  EXPECT_EQ(node->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), owning() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Flags, WorkedExampleDecodeTest, testing::ValuesIn(kWorkedExampleDecodes),
                         [](const testing::TestParamInfo<WorkedExampleDecodeCase>& info) {
                           return info.param.name;
                         });

TEST(DecodeTest, ByteOrderFollowsTheFlags) {
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  struct Case {
    const Bytes* input;
    unsigned flags;
    unsigned tag;     // of the second embedded node
    unsigned little;  // recorded in every node
  };
  // The little input read as big turns the text tag bytes 02 01 into 0x0201, the big input read as
  // big gives 0x0102, and the big input read in host (little) order gives 0x0201 again.
  const Case cases[] = {
      {&kWorkedExampleLittle, TLD::TLD_OPTION_EXPLICIT_ENDIAN, 0x0201, 0},
      {&kWorkedExampleBig, TLD::TLD_OPTION_EXPLICIT_ENDIAN, 0x0102, 0},
      {&kWorkedExampleBig, 0, 0x0201, 1},
  };
  for (const Case& c : cases) {
    Bytes input = *c.input;
    TLD* chain = nullptr;
    ASSERT_EQ(TLD::Decode(input.data(), &chain, input.size(), c.flags), TLD::TLD_ERROR_NONE);
    std::unique_ptr<TLD> owner(chain);
    EXPECT_EQ(chain->GetEmbeddedAt(1).GetTag(), c.tag);
    EXPECT_EQ(chain->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN), c.little);
    EXPECT_EQ(chain->GetEmbeddedAt(0).GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN), c.little);
    EXPECT_EQ(chain->GetPeer()->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN), c.little);
    // Data bytes are copied without conversion, so encoding with the same flags writes back the
    // exact bytes that were read.
    EXPECT_EQ(hex(encode(*chain, c.flags)), hex(input)) << "the same flags encode it back";
  }
}

struct SmallInputCase {
  const char* name;
  Bytes input;
  unsigned tag;
  unsigned length;
};

// Control 0xC4 gives a four-byte tag and a two-byte length, which are wider than needed but
// accepted; in the 0x1C case the eight length bytes 01 00 00 00 01 00 00 00 keep only the low
// word, 1. A zero-length container body is accepted under SINGLE_NODE but fails as EmptyContainer
// without it.
const SmallInputCase kSmallInputs[] = {
    {"EmptyNode", {0x00, 0x00, 0x00}, 0, 0},
    {"ReservedBitIgnored", {0x02, 0x00, 0x00}, 0, 0},
    {"OversizedFieldsAccepted", {0xC4, 7, 0, 0, 0, 1, 0, 0xAB}, 7, 1},
    {"EightByteLengthKeepsLow32Bits", {0x1C, 9, 1, 0, 0, 0, 1, 0, 0, 0, 0x5A}, 9, 1},
    {"EmptyContainerBodyWithSingleNode", {0x20, 0x04, 0x00}, 4, 0},
};

class SmallInputDecodeTest : public testing::TestWithParam<SmallInputCase> {};

TEST_P(SmallInputDecodeTest, OneNode) {
  Bytes input = GetParam().input;
  TLD* node = nullptr;
  // Explicit little order makes these multi-byte fields decode the same way on any host.
  ASSERT_EQ(TLD::Decode(input.data(), &node, input.size(), TLD::TLD_OPTION_SINGLE_NODE | kExplicitLittle),
            TLD::TLD_ERROR_NONE);
  std::unique_ptr<TLD> owner(node);
  EXPECT_EQ(node->GetTag(), GetParam().tag);
  EXPECT_EQ(node->GetLength(), GetParam().length);
  // The data pointer is null exactly when the length is zero.
  EXPECT_EQ(node->GetData() == nullptr, GetParam().length == 0);
  EXPECT_EQ(node->GetPeer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallInputDecodeTest, testing::ValuesIn(kSmallInputs),
                         [](const testing::TestParamInfo<SmallInputCase>& info) { return info.param.name; });

// Every failure, under both throw settings, and what it leaves behind.

struct DecodeFailureCase {
  const char* name;
  Bytes input;
  TLD::TLD_ERROR error;
  // Cases with decodedBefore 1 that fail inside their own body show that a container is appended
  // before its list is read, while a leaf whose data runs past the end (DataPastTheEnd) is never
  // appended.
  unsigned decodedBefore;  // top-level nodes appended to a caller's node before the failure
};

// Running out of input inside a node's own data gives SIZE_MISMATCH, while an embedded body that
// claims more than the input holds gives OVERFLOW.
const DecodeFailureCase kDecodeFailures[] = {
    {"TwoBytes", {0x00, 0x00}, TLD::TLD_ERROR_SIZE_MISMATCH, 0},
    {"AsciiMode", {0x01, 0x00, 0x00}, TLD::TLD_ERROR_ASCII_MODE, 0},
    {"AsciiModeAfterAGoodNode", {0x00, 0x01, 0x00, 0x01, 0x00, 0x00}, TLD::TLD_ERROR_ASCII_MODE, 1},
    {"HeaderPastTheEnd", {0xC0, 0x00, 0x00}, TLD::TLD_ERROR_SIZE_MISMATCH, 0},
    {"DataPastTheEnd", {0x00, 0x01, 0x05, 0xAA, 0xBB}, TLD::TLD_ERROR_SIZE_MISMATCH, 0},
    {"LastNodeDataPastTheEnd",
     {0x00, 0x01, 0x01, 0xAA, 0x00, 0x02, 0x02, 0xBB},
     TLD::TLD_ERROR_SIZE_MISMATCH,
     1},
    {"EmbeddedBodyPastTheEnd", {0x20, 0x10, 0x05, 0x00, 0x00, 0x00}, TLD::TLD_ERROR_OVERFLOW, 1},
    {"EmptyContainer", {0x20, 0x10, 0x00}, TLD::TLD_ERROR_SIZE_MISMATCH, 1},
    {"ContainerOfTwoBytes", {0x20, 0x10, 0x02, 0x00, 0x00}, TLD::TLD_ERROR_SIZE_MISMATCH, 1},
    {"NestedAsciiMode", {0x20, 0x10, 0x03, 0x01, 0x00, 0x00}, TLD::TLD_ERROR_ASCII_MODE, 1},
    {"NestedNodeCrossesItsContainer",
     {0x20, 0x10, 0x03, 0x00, 0x01, 0x01, 0xAA},
     TLD::TLD_ERROR_SIZE_MISMATCH,
     1},
};

class DecodeFailureTest : public testing::WithParamInterface<std::tuple<bool, DecodeFailureCase>>,
                          public testing::Test {
 protected:
  const DecodeFailureCase& failure() const { return std::get<1>(GetParam()); }

 private:
  // This member is built from the tuple's bool, so each case runs once with throwing on and once
  // with it off.
  GlobalThrowScope scope_{std::get<0>(GetParam())};
};

TEST_P(DecodeFailureTest, NewChainLeavesNothingBehind) {
  Bytes input = failure().input;
  TLD* chain = nullptr;
  // Even with throwing on, Decode reports its failures through the return value.
  EXPECT_EQ(TLD::Decode(input.data(), &chain, input.size(), 0), failure().error);
  // The chain pointer stays null, so a failed decode hands nothing back to the caller.
  EXPECT_EQ(chain, nullptr);  // and the leak check sees nothing left allocated
}

TEST_P(DecodeFailureTest, ExistingNodeKeepsWhatWasDecoded) {
  Bytes input = failure().input;
  TLD parent(1);
  TLD* into = &parent;
  // With kOwn, the nodes kept after the failure hold copies rather than pointers into the input.
  EXPECT_EQ(TLD::Decode(input.data(), &into, input.size(), kOwn), failure().error);
  EXPECT_EQ(into, &parent);
  EXPECT_EQ(parent.GetEmbeddedCount(), failure().decodedBefore);
  // The parent's length stays 0 even when nodes were appended before the failure.
  EXPECT_EQ(parent.GetLength(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeFailureTest,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kDecodeFailures)),
                         [](const testing::TestParamInfo<std::tuple<bool, DecodeFailureCase>>& info) {
                           // The names put the throw setting first, for example Throwing_TwoBytes.
                           return std::string(std::get<0>(info.param) ? "Throwing_" : "NotThrowing_") +
                                  std::get<1>(info.param).name;
                         });

class DecodeArgumentTest : public ThrowModeTest {};

TEST_P(DecodeArgumentTest, NullDataOrNode) {
  Bytes input = kWorkedExampleLittle;
  TLD* chain = nullptr;
  // The size 3 is irrelevant here; a null input pointer is rejected first.
  EXPECT_EQ(TLD::Decode(nullptr, &chain, 3, 0), TLD::TLD_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(TLD::Decode(input.data(), nullptr, input.size(), 0), TLD::TLD_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(chain, nullptr);
}

TEST_P(DecodeArgumentTest, IntoANodeThatHoldsData) {
  // Reported as AddEmbedded reports it: thrown when throwing, and then nothing has changed.
  Bytes input = kWorkedExampleLittle;
  // The holder carries 40 bytes of data, so giving it embedded nodes conflicts with that data.
  std::unique_ptr<TLD> holder(ownedZeros(1, 40));
  unsigned char* data = holder->GetData();
  TLD* into = holder.get();
  TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { result = TLD::Decode(input.data(), &into, input.size(), 0); }),
            throwing() ? TLD::TLD_ERROR_DATA_AND_EMBEDDED : TLD::TLD_ERROR_NONE);
  if (throwing()) {
    EXPECT_EQ(holder->GetData(), data);
    EXPECT_EQ(holder->GetEmbedded(), nullptr);  // the refused node was freed, not leaked
  } else {
    EXPECT_EQ(result, TLD::TLD_ERROR_NONE);
    // Without throwing, the conflict is not reported: the data is dropped and both top-level nodes
    // are attached.
    EXPECT_EQ(holder->GetData(), nullptr);
    EXPECT_EQ(holder->GetEmbeddedCount(), 2u);
  }
}

INSTANTIATE_THROW_MODES(DecodeArgumentTest);

}  // namespace
