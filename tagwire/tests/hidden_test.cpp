// Hidden subtrees: an embedded list turned into data holding its encoding, and revealed again.
#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

bool embeddedBitSet(const TLD& node) { return (TLDInternals::control(node) & 0x20) != 0; }

struct HiddenRoundTripCase {
  const char* name;
  unsigned flags;
  Bytes hidden;     // the container's data once hidden
  Bytes encoded;    // the chain's encoding before hiding
  unsigned number;  // tag 1 read back: revealed nodes record the byte order of the headers
};

const unsigned kBigEndian = TLD::TLD_OPTION_EXPLICIT_ENDIAN;

const HiddenRoundTripCase kRoundTrips[] = {
    {"HostOrder",
     0,
     {0x00, 0x01, 0x02, 0x34, 0x12, 0x40, 0x02, 0x01, 0x02, 0x68, 0x69},
     kWorkedExampleLittle,
     0x1234},
    {"BigEndianHeaders",
     kBigEndian,
     {0x00, 0x01, 0x02, 0x34, 0x12, 0x40, 0x01, 0x02, 0x02, 0x68, 0x69},
     kWorkedExampleBig,
     0x3412},
};

class HiddenRoundTripTest : public testing::TestWithParam<HiddenRoundTripCase> {};

TEST_P(HiddenRoundTripTest, WorkedExampleHiddenAndRevealed) {
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  const HiddenRoundTripCase& c = GetParam();
  auto chain = workedExample();
  ASSERT_EQ(encode(*chain, c.flags), c.encoded);

  ASSERT_EQ(chain->EncodeHiddenTag(0x10, c.flags), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(chain->GetEmbedded(), nullptr);
  EXPECT_FALSE(embeddedBitSet(*chain));
  EXPECT_EQ(chain->GetLength(), 11u);
  EXPECT_EQ(hex(dataOf(*chain)), hex(c.hidden));
  EXPECT_EQ(chain->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
  Bytes hiddenEncoding = c.encoded;
  hiddenEncoding[0] = 0x00;  // the container is now a data node; nothing else changes
  EXPECT_EQ(hex(encode(*chain, c.flags)), hex(hiddenEncoding));

  ASSERT_EQ(chain->DecodeHiddenTag(0x10, c.flags), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(chain->GetData(), nullptr);
  EXPECT_EQ(chain->GetEmbeddedCount(), 2u);
  EXPECT_TRUE(embeddedBitSet(*chain));
  EXPECT_EQ(hex(encode(*chain, c.flags)), hex(c.encoded));
  EXPECT_EQ(chain->GetNumber(0x01, 0), c.number);
  // The revealed nodes copied their data: the hidden buffer they came from is gone.
  EXPECT_EQ(chain->Find(0x0102, 0)->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, HiddenRoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<HiddenRoundTripCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HiddenTagTest, NothingToHide) {
  auto chain = workedExample();
  EXPECT_EQ(chain->EncodeHiddenTag(0x99, 0), TLD::TLD_ERROR_NONE) << "absent";
  EXPECT_EQ(chain->EncodeHiddenTag(0x20, 0), TLD::TLD_ERROR_NONE) << "a data node";
  EXPECT_EQ(encode(*chain), encode(*workedExample()));
  EXPECT_EQ(chain->DecodeHiddenTag(0x99, 0), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(chain->DecodeHiddenTag(0x10, 0), TLD::TLD_ERROR_NONE) << "already a container";
  EXPECT_EQ(encode(*chain), encode(*workedExample()));
}

// root(1) holds H(5) and Y(5); H holds X(5), X holds Z(5), Z holds the number 42 under tag 9;
// Y holds the number 1 under tag 8. Hidden innermost first, so each hidden level sits inside the
// data of the one above it, and Y stays a container, found after H in every pass.
std::unique_ptr<TLD> nestedTree() {
  auto root = std::make_unique<TLD>(1);
  TLD* h = new TLD(5);
  TLD* x = new TLD(5);
  TLD* z = new TLD(5);
  z->AddEmbedded(*new TLD(9, 42u), 1);
  x->AddEmbedded(*z, 1);
  h->AddEmbedded(*x, 1);
  TLD* y = new TLD(5);
  y->AddEmbedded(*new TLD(8, 1u), 1);
  root->AddEmbedded(*h, 1);
  root->AddEmbedded(*y, 1);
  return root;
}

TEST(HiddenTagTest, NestedHiddenSubtreesAreRevealedAtEveryLevel) {
  auto root = nestedTree();
  const Bytes original = encode(*root);
  TLD* h = root->GetEmbedded();
  TLD* x = h->GetEmbedded();
  ASSERT_EQ(x->GetEmbedded()->EncodeHiddenTag(5, 0), TLD::TLD_ERROR_NONE);  // Z
  ASSERT_EQ(x->EncodeHiddenTag(5, 0), TLD::TLD_ERROR_NONE);
  ASSERT_EQ(root->EncodeHiddenTag(5, 0), TLD::TLD_ERROR_NONE);  // H, the first match
  EXPECT_EQ(h->GetEmbedded(), nullptr);
  EXPECT_EQ(root->Find(9, 0), nullptr) << "every level is hidden";
  EXPECT_EQ(encode(*root).size(), original.size());

  ASSERT_EQ(root->DecodeHiddenTag(5, 0), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(root->GetNumber(9, 0), 42u);
  EXPECT_EQ(root->GetNumber(8, 0), 1u);
  EXPECT_EQ(hex(encode(*root)), hex(original));
  std::unique_ptr<TLD> fives(root->FindReference(5, 0xFFFFFFFF, 0));
  for (const TLD* reference = fives.get(); reference != nullptr; reference = reference->GetPeer())
    EXPECT_NE(reference->GetTLDFromData(0).GetEmbedded(), nullptr) << "every node with the tag is revealed";
}

TEST(HiddenTagTest, RevealedDataReferencesACallerBufferThatIsNotOwned) {
  // A hidden node that refers to the caller's bytes: they are not released, so the revealed
  // nodes may point into them.
  Bytes body = {0x00, 0x07, 0x01, 0x2A};  // TLD(7) holding 0x2A
  TLD hidden(5, static_cast<unsigned>(body.size()), body.data(), 0);
  ASSERT_EQ(hidden.DecodeHiddenTag(5, 0), TLD::TLD_ERROR_NONE);
  ASSERT_NE(hidden.GetEmbedded(), nullptr);
  EXPECT_EQ(hidden.GetEmbedded()->GetData(), body.data() + 3);
  EXPECT_EQ(hidden.GetNumber(7, 0), 0x2Au);
  // Asked to copy, the nodes own their data.
  TLD copied(5, static_cast<unsigned>(body.size()), body.data(), 0);
  ASSERT_EQ(copied.DecodeHiddenTag(5, TLD::TLD_OPTION_OWN_DATA), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(copied.GetEmbedded()->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
}

// Failures are returned, never thrown, whatever the throw setting.

class HiddenTagFailureTest : public ThrowModeTest {};

TEST_P(HiddenTagFailureTest, DataThatDoesNotDecodeStaysWithTheEmbeddedBitSet) {
  // Two data nodes with tag 6: an encoding of TLD(7) holding 0x2A, then two text bytes.
  Bytes valid = {0x00, 0x07, 0x01, 0x2A};
  TLD root(1);
  TLD* first = new TLD(6, static_cast<unsigned>(valid.size()), valid.data(), 1);
  TLD* second = new TLD(6, "hi", 1);
  root.AddEmbedded(*first, 1);
  root.AddEmbedded(*second, 1);
  TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { result = root.DecodeHiddenTag(6, 0); }), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(result, TLD::TLD_ERROR_SIZE_MISMATCH);
  EXPECT_EQ(first->GetNumber(7, 0), 0x2Au) << "the node revealed first stays revealed";
  EXPECT_EQ(dataOf(*second), (Bytes{'h', 'i'}));
  EXPECT_EQ(second->GetEmbedded(), nullptr);
  EXPECT_TRUE(embeddedBitSet(*second));
  // Encoding still writes the failed node as the data node it is.
  const Bytes bytes = encode(root);
  EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), (Bytes{0x00, 0x06, 0x02, 'h', 'i'}));
}

TEST_P(HiddenTagFailureTest, DecodedSizeDiffersFromTheLength) {
  // A node whose tag 7 is written in two bytes (big-endian headers): it decodes, but counts one
  // byte shorter than the data it came from.
  Bytes body = {0x40, 0x00, 0x07, 0x01, 0x05};
  TLD hidden(5, static_cast<unsigned>(body.size()), body.data(), 0);
  TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { result = hidden.DecodeHiddenTag(5, TLD::TLD_OPTION_EXPLICIT_ENDIAN); }),
            TLD::TLD_ERROR_NONE);
  EXPECT_EQ(result, TLD::TLD_ERROR_OVERFLOW);
  EXPECT_EQ(hidden.GetEmbedded(), nullptr);
  EXPECT_EQ(hidden.GetData(), body.data());
  EXPECT_TRUE(embeddedBitSet(hidden));
}

TEST_P(HiddenTagFailureTest, LengthDisagreesWithTheEncodedList) {
  struct Case {
    unsigned length;
    TLD::TLD_ERROR expected;
  };
  // The list encodes to 5 bytes.
  for (const Case c : {Case{9, TLD::TLD_ERROR_SIZE_MISMATCH}, Case{3, TLD::TLD_ERROR_OVERFLOW}}) {
    TLD container(1);
    container.AddEmbedded(*new TLD(2, 0x1234u), 0);
    container.SetLength(c.length);
    TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
    EXPECT_EQ(reported([&] { result = container.EncodeHiddenTag(1, 0); }), TLD::TLD_ERROR_NONE);
    EXPECT_EQ(result, c.expected);
    // The conversion stands with the length kept; its bytes lie inside the node's buffer, padded
    // with control bytes in ASCII mode.
    EXPECT_EQ(container.GetEmbedded(), nullptr);
    EXPECT_EQ(container.GetLength(), c.length);
    Bytes expected = {0x00, 0x02, 0x02, 0x34, 0x12, 0x01, 0x01, 0x01, 0x01};
    expected.resize(c.length);
    if (TLD::IsNativeEndianLittle()) {
      EXPECT_EQ(hex(dataOf(container)), hex(expected));
    }
  }
}

TEST_P(HiddenTagFailureTest, PaddingOfAWideHeaderContainerNeverDecodesAsNodes) {
  SKIP_UNLESS_LITTLE_ENDIAN_HOST();
  // A container of length 7 holding one node whose length field is 4 bytes wide: re-encoded with a
  // minimal header the list takes 4 bytes, and 3 bytes of padding follow it in the hidden data.
  Bytes input = {0x20, 0x10, 0x07, 0x0C, 0x01, 0x01, 0x00, 0x00, 0x00, 0x07};
  TLD* decoded = nullptr;
  ASSERT_EQ(
      TLD::Decode(input.data(), &decoded, static_cast<unsigned>(input.size()), TLD::TLD_OPTION_OWN_DATA),
      TLD::TLD_ERROR_NONE);
  std::unique_ptr<TLD> tree(decoded);
  TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { result = tree->EncodeHiddenTag(0x10, 0); }), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(result, TLD::TLD_ERROR_SIZE_MISMATCH);
  EXPECT_EQ(hex(dataOf(*tree)), "00 01 01 07 01 01 01");
  // Revealing it fails on the padding instead of inventing an empty node of tag 0.
  EXPECT_EQ(reported([&] { result = tree->DecodeHiddenTag(0x10, 0); }), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(result, TLD::TLD_ERROR_ASCII_MODE);
  EXPECT_EQ(tree->GetEmbedded(), nullptr);
  EXPECT_EQ(tree->GetLength(), 7u);
}

TEST_P(HiddenTagFailureTest, ListThatDoesNotEncodeLeavesTheNodeUnchanged) {
  TLD container(1);
  TLD* inner = new TLD(2);
  inner->AddEmbedded(*new TLD(3, 7u), 0);  // the inner length is never set
  container.AddEmbedded(*inner, 1);
  TLD::TLD_ERROR result = TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { result = container.EncodeHiddenTag(1, 0); }), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(result, TLD::TLD_ERROR_OVERFLOW);
  EXPECT_EQ(container.GetEmbedded(), inner);
  EXPECT_EQ(container.GetData(), nullptr);
  EXPECT_TRUE(embeddedBitSet(container));
}

INSTANTIATE_THROW_MODES(HiddenTagFailureTest);

}  // namespace
