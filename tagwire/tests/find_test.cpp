// Searches by tag, reference lists, and the typed reads built on them.
#include <cstring>

#include "tld_test_support.h"

namespace {

// R (tag 1) holds A (tag 2) and B (tag 3); B holds D (tag 2); R has the peer P (tag 2).
struct SearchTree {
  // Only r gets an owner below; a, b, d and p are created with new and handed to the tree by the
  // constructor, so destroying r through owner is meant to free all five nodes.
  TLD* r = new TLD(1);
  // Each tag-2 node holds its own number (0xA, 0xD, 0xF), so a read such as GetNumber(2, 0) shows
  // which of them a search reached.
  TLD* a = new TLD(2, 0xAu);
  TLD* b = new TLD(3);
  TLD* d = new TLD(2, 0xDu);
  TLD* p = new TLD(2, 0xFu);
  // Members are built in declaration order, so r already points at its node when owner takes it.
  std::unique_ptr<TLD> owner{r};

  // D goes into B before B goes into R, so B's length already counts D when B is added to R with
  // the length flag set.
  SearchTree() {
    b->AddEmbedded(*d, 1);
    // A is added before B, so A comes first in R's embedded list and so first in the search order.
    r->AddEmbedded(*a, 1);
    r->AddEmbedded(*b, 1);
    // P is a peer of R, not an embedded node, so a search from R reaches P only after all of R's
    // subtree.
    r->AddPeer(*p);
  }
  // Maps a case letter to its node; any other character, including the 0 of a "no match" case,
  // gives nullptr, which is what Find returns on a miss.
  TLD* byName(char name) const {
    switch (name) {
      case 'R': return r;
      case 'A': return a;
      case 'B': return b;
      case 'D': return d;
      case 'P': return p;
      default: return nullptr;
    }
  }
};

// Short names for the two search flags used in the table below.
const unsigned kNoEmbedded = TLD::TLD_OPTION_NO_EMBEDDED;
const unsigned kNoPeers = TLD::TLD_OPTION_NO_PEERS;

struct FindCase {
  const char* name;
  char start;
  unsigned tag;
  unsigned flags;
  char expected;  // 0: no match
};

// The cases show a depth-first search order: the start node, then its embedded list (each node's
// own list before its peers), then the start's peers. For example, Find(2) from R checks R (tag
// 1), then A (tag 2), and returns A. With NO_EMBEDDED it goes from R straight to P. NO_PEERS drops
// only the start's own peers: from R it still reaches B, which is a peer inside R's list. A search
// never goes back up, so B cannot reach R.
const FindCase kFinds[] = {
    {"EmbeddedBeforePeer", 'R', 2, 0, 'A'},
    {"NoEmbeddedGoesToThePeer", 'R', 2, kNoEmbedded, 'P'},
    {"NoEmbeddedNoPeersFindsNothing", 'R', 2, kNoEmbedded | kNoPeers, 0},
    {"NoPeersStillSearchesTheSubtree", 'R', 2, kNoPeers, 'A'},
    {"TheStartNodeItself", 'R', 1, 0, 'R'},
    {"APeerOfTheStart", 'A', 3, 0, 'B'},
    {"NoPeersStopsAtTheStart", 'A', 3, kNoPeers, 0},
    {"InsideAPeerOfTheStart", 'A', 2, kNoPeers, 'A'},
    {"DeeperFirstWhenItComesFirst", 'B', 2, 0, 'D'},
    {"ChainsInsideListsAreWalkedWithNoPeers", 'R', 3, kNoPeers, 'B'},
    {"NodesBeforeTheStartAreNeverVisited", 'B', 1, 0, 0},
    {"AbsentTag", 'R', 9, 0, 0},
};

class FindTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTest, FirstMatchInSearchOrder) {
  const FindCase& c = GetParam();
  SearchTree tree;
  // start is always one of the five letters, so byName(c.start) is never null here.
  EXPECT_EQ(tree.byName(c.start)->Find(c.tag, c.flags), tree.byName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTest, testing::ValuesIn(kFinds),
                         [](const testing::TestParamInfo<FindCase>& info) {
                           return std::string(info.param.name);
                         });

// A reference list is a peer chain, and GetPeerCount counts only the nodes after the head, so i
// runs from 0 to that count inclusive. A null list gives an empty vector.
std::vector<const TLD*> targetsOf(const TLD* references) {
  std::vector<const TLD*> targets;
  for (unsigned i = 0; references != nullptr && i <= references->GetPeerCount(nullptr); ++i)
    targets.push_back(&references->GetTLDFromData(i));
  return targets;
}

TEST(FindReferenceTest, EveryMatchInSearchOrderUpToTheMaximum) {
  SearchTree tree;
  // FindReference returns a new chain of reference nodes owned by the caller, or nullptr when
  // nothing matches; 0xFFFFFFFF as the maximum puts no practical limit on the number of matches.
  std::unique_ptr<TLD> all(tree.r->FindReference(2, 0xFFFFFFFF, 0));
  ASSERT_NE(all, nullptr);
  // The order is A, then D (inside B, which follows A), then R's peer P: the same depth-first
  // order that Find uses.
  EXPECT_EQ(targetsOf(all.get()), (std::vector<const TLD*>{tree.a, tree.d, tree.p}));
  EXPECT_EQ(&all->GetTLDFromData(2), tree.p);
  for (const TLD* reference = all.get(); reference != nullptr; reference = reference->GetPeer()) {
    EXPECT_EQ(reference->GetTag(), 2u);
    // Each reference copies the searched tag and holds the target's address without owning it, so
    // freeing the list leaves the targets alone.
    EXPECT_EQ(reference->GetLength(), sizeof(TLD*)) << "a reference holds a whole address";
    EXPECT_EQ(reference->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
  }

  // A maximum of 2 stops the search after A and D, before P.
  std::unique_ptr<TLD> two(tree.r->FindReference(2, 2, 0));
  EXPECT_EQ(targetsOf(two.get()), (std::vector<const TLD*>{tree.a, tree.d}));
  std::unique_ptr<TLD> flat(tree.r->FindReference(2, 0xFFFFFFFF, kNoEmbedded));
  EXPECT_EQ(targetsOf(flat.get()), (std::vector<const TLD*>{tree.p}));

  // A maximum of 0, like an absent tag, gives no list at all rather than an empty head node.
  EXPECT_EQ(tree.r->FindReference(2, 0, 0), nullptr);
  EXPECT_EQ(tree.r->FindReference(9, 0xFFFFFFFF, 0), nullptr);
  // Freeing the references leaves the tree whole (the leak and use-after-free checks see it).
  all.reset();
  // After the references are freed, A is still in the tree and still reads 0xA.
  EXPECT_EQ(tree.r->GetNumber(2, 0), 0xAu);
}

TEST(FindReferenceTest, ManyMatchesInOrder) {
  // A flat list of 5,000 nodes, every other one a match, under a container.
  TLD root(1);
  TLD* last = nullptr;
  // Only the first node goes into root's embedded list; each later node is added as a peer of the
  // one before it, which gives one flat list of 5,000.
  for (unsigned i = 0; i < 5000; ++i) {
    // Even indexes get tag 7 and hold their own index, so the matches hold 0, 2, 4, … 4998, which
    // makes 2500 of them.
    TLD* node = new TLD(i % 2 == 0 ? 7 : 8, i);
    if (last == nullptr)
      root.AddEmbedded(*node, 1);
    else
      last->AddPeer(*node);
    last = node;
  }
  std::unique_ptr<TLD> references(root.FindReference(7, 0xFFFFFFFF, 0));
  ASSERT_NE(references, nullptr);
  // The head is not counted by GetPeerCount, hence the +1.
  EXPECT_EQ(references->GetPeerCount(nullptr) + 1, 2500u);
  unsigned expected = 0;
  for (const TLD* reference = references.get(); reference != nullptr; reference = reference->GetPeer()) {
    // The target itself has tag 7, so it matches first; NO_PEERS keeps the search from running on
    // into the rest of the flat list.
    EXPECT_EQ(reference->GetTLDFromData(0).GetNumber(7, TLD::TLD_OPTION_NO_PEERS), expected);
    expected += 2;
  }
}

class GetTLDFromDataTest : public ThrowModeTest {};

TEST_P(GetTLDFromDataTest, OnlyReferencesAreFollowed) {
  // Two bytes of number data is not address-sized, so this node is not a reference.
  TLD twoBytes(1, 0x1234u);
  TLD* result = nullptr;
  EXPECT_EQ(reported([&] { result = &twoBytes.GetTLDFromData(0); }),
            throwing() ? TLD::TLD_ERROR_NOT_REFERENCE : TLD::TLD_ERROR_NONE);
  // When not throwing, the failed call hands back the null node: tag 0 and no data.
  if (!throwing()) {
    EXPECT_EQ(result->GetTag(), 0u) << "the null node";
    EXPECT_EQ(result->GetData(), nullptr);
  }

  // Owned data of the size of an address is data, not an address.
  unsigned char addressSized[sizeof(TLD*)] = {1, 2, 3, 4};
  // The last argument makes the node own a copy of the bytes. Being address-sized is not enough: a
  // node that owns its data is not treated as a reference.
  TLD owned(1, static_cast<unsigned>(sizeof addressSized), addressSized, 1);
  ASSERT_EQ(owned.GetLength(), sizeof(TLD*));
  EXPECT_EQ(reported([&] { owned.GetTLDFromData(0); }),
            throwing() ? TLD::TLD_ERROR_NOT_REFERENCE : TLD::TLD_ERROR_NONE);

  // A reference built by hand works like one that FindReference made.
  TLD target(5);
  // The data pointer is the target's own address, the length is one address and nothing is owned,
  // which matches what FindReference builds. Index 0 then gives the target; index 1 is past the
  // end of a lone node's chain.
  TLD handMade(5, static_cast<unsigned>(sizeof(TLD*)), reinterpret_cast<unsigned char*>(&target), 0);
  EXPECT_EQ(&handMade.GetTLDFromData(0), &target);
  EXPECT_EQ(reported([&] { handMade.GetTLDFromData(1); }),
            throwing() ? TLD::TLD_ERROR_OUT_OF_RANGE : TLD::TLD_ERROR_NONE);
}

INSTANTIATE_THROW_MODES(GetTLDFromDataTest);

// --- Typed reads ---------------------------------------------------------------------------------

struct NumberCase {
  const char* name;
  Bytes data;
  unsigned littleEndian;
  unsigned expectedNumber;
  unsigned long long expectedBig;
};

// Values traced: the five little-endian bytes 05 04 03 02 01 make 0x0102030405 as a big number,
// and the unsigned read keeps only the low 32 bits, 0x02030405. The eight big-endian bytes 08 … 01
// make 0x0807060504030201, which truncates to 0x04030201.
const NumberCase kNumbers[] = {
    {"LittleEndian", {0x34, 0x12}, 1, 0x1234u, 0x1234u},
    {"BigEndian", {0x34, 0x12}, 0, 0x3412u, 0x3412u},
    {"FiveBytesLoseTheTopByteAsANumber", {0x05, 0x04, 0x03, 0x02, 0x01}, 1, 0x02030405u, 0x0102030405ULL},
    {"EightBytes", {8, 7, 6, 5, 4, 3, 2, 1}, 0, 0x04030201u, 0x0807060504030201ULL},
    {"OneByte", {0xFF}, 0, 0xFFu, 0xFFu},
};

class NumberReadTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReadTest, InTheByteOrderRecordedInTheNode) {
  const NumberCase& c = GetParam();
  // The case data is const and the constructor takes a non-const pointer, so a local copy is
  // passed; the node owns its own copy anyway.
  Bytes data = c.data;
  TLD root(1);
  TLD* number = new TLD(6, static_cast<unsigned>(data.size()), data.data(), 1);
  // The byte order is recorded in the node, and the read follows that setting rather than the
  // host's byte order.
  number->SetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN, c.littleEndian);
  root.AddEmbedded(*number, 1);
  EXPECT_EQ(root.GetNumber(6, 0), c.expectedNumber);
  EXPECT_EQ(root.GetBigNumber(6, 0), c.expectedBig);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberReadTest, testing::ValuesIn(kNumbers),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(NumberReadTest, NodesBuiltFromNumbersReadBack) {
  TLD root(1);
  root.AddEmbedded(*new TLD(2, 0xCAFEu), 1);
  // A number wider than 32 bits, read back whole through GetBigNumber.
  root.AddEmbedded(*new TLD(3, 0x1122334455ULL, 0), 1);
  root.AddPeer(*new TLD(4, 0u));
  EXPECT_EQ(root.GetNumber(2, 0), 0xCAFEu);
  EXPECT_EQ(root.GetBigNumber(3, 0), 0x1122334455ULL);
  // A stored zero reads back as 0, the same value a missing tag gives without REPORT_MISSING.
  EXPECT_EQ(root.GetNumber(4, 0), 0u);
  // The search flags reach the search: the peer is out of reach with TLD_OPTION_NO_PEERS.
  EXPECT_THROW(root.GetNumber(4, TLD::TLD_OPTION_NO_PEERS | TLD::TLD_OPTION_REPORT_MISSING), TLD::TLD_ERROR);
}

TEST(NumberReadTest, ANodeWithALengthButNoDataReadsAsZero) {
  // A container, and a data node whose length was set by hand: nothing is read through null.
  auto chain = workedExample();
  // Tag 0x10 in the worked example is a container and has no data, so the read gives 0.
  EXPECT_EQ(chain->GetNumber(0x10, 0), 0u);
  TLD bare(3);
  // The length is set by hand while the data pointer stays null; the read gives 0 instead of
  // reading through null.
  bare.SetLength(4);
  EXPECT_EQ(bare.GetBigNumber(3, 0), 0u);
}

class TypedReadFailureTest : public ThrowModeTest {};

TEST_P(TypedReadFailureTest, MissingTagIsReportedOnlyWhenAsked) {
  auto chain = workedExample();
  const unsigned report = TLD::TLD_OPTION_REPORT_MISSING;
  const TLD::TLD_ERROR expected = throwing() ? TLD::TLD_ERROR_NOT_FOUND : TLD::TLD_ERROR_NONE;
  // The start values are not zero, so the checks below prove that each failed read wrote 0 or
  // null.
  unsigned number = 1;
  unsigned long long big = 1;
  const unsigned char* text = reinterpret_cast<const unsigned char*>("x");
  EXPECT_EQ(reported([&] { number = chain->GetNumber(9, report); }), expected);
  EXPECT_EQ(reported([&] { big = chain->GetBigNumber(9, report); }), expected);
  EXPECT_EQ(reported([&] { text = chain->GetString(9, report); }), expected);
  if (!throwing()) {
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(big, 0u);
    EXPECT_EQ(text, nullptr);
  }
  // Without REPORT_MISSING, a missing tag is not reported even in throwing mode.
  EXPECT_EQ(reported([&] { EXPECT_EQ(chain->GetNumber(9, 0), 0u); }), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(reported([&] { EXPECT_EQ(chain->GetString(9, 0), nullptr); }), TLD::TLD_ERROR_NONE);
  // Found: no report even when asked.
  EXPECT_EQ(reported([&] { EXPECT_EQ(chain->GetNumber(1, report), 0x1234u); }), TLD::TLD_ERROR_NONE);
}

TEST_P(TypedReadFailureTest, MoreThanEightBytesOverflow) {
  Bytes nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Nine owned bytes, with the byte order set to big-endian on the next line.
  TLD node(5, static_cast<unsigned>(nine.size()), nine.data(), 1);
  node.SetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN, 0);
  unsigned long long big = 0;
  unsigned number = 0;
  const TLD::TLD_ERROR expected = throwing() ? TLD::TLD_ERROR_OVERFLOW : TLD::TLD_ERROR_NONE;
  EXPECT_EQ(reported([&] { big = node.GetBigNumber(5, 0); }), expected);
  EXPECT_EQ(reported([&] { number = node.GetNumber(5, 0); }), expected);
  if (!throwing()) {
    // Both reads still return a value built from the first eight bytes; the unsigned read keeps
    // their low 32 bits.
    EXPECT_EQ(big, 0x0102030405060708ULL) << "the first eight bytes";
    EXPECT_EQ(number, 0x05060708u);
  }
}

INSTANTIATE_THROW_MODES(TypedReadFailureTest);

TEST(GetStringTest, ReferencedTextGetsAnOwnedTerminatedCopy) {
  unsigned char caller[3] = {'a', 'b', 'c'};  // no terminator
  TLD root(1);
  // The node refers to the caller's three bytes, which have no terminator, and does not own them.
  TLD* text = new TLD(2, 3, caller, 0);
  root.AddEmbedded(*text, 1);
  const unsigned char* result = root.GetString(2, 0);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, caller);
  EXPECT_STREQ(reinterpret_cast<const char*>(result), "abc");
  EXPECT_EQ(text->GetLength(), 3u);
  // GetString made an owned copy with a terminator after the third byte; the length still counts
  // only the three text bytes.
  EXPECT_EQ(text->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
  EXPECT_EQ(Bytes(caller, caller + 3), (Bytes{'a', 'b', 'c'})) << "the caller's bytes are untouched";
  // The owned copy now ends in 0, so the second read returns the same pointer without copying
  // again.
  EXPECT_EQ(root.GetString(2, 0), result) << "a second read finds the terminator";
}

TEST(GetStringTest, OwnedTextOnTheHeapGetsRoomForTheTerminator) {
  std::string text(100, 'x');
  // 100 owned bytes with no room for a terminator; GetString must add one while leaving the length
  // at 100.
  TLD node(2, static_cast<unsigned>(text.size()), reinterpret_cast<unsigned char*>(text.data()), 1);
  const unsigned char* result = node.GetString(2, 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(result)), 100u);
  EXPECT_EQ(node.GetLength(), 100u);
}

TEST(GetStringTest, TextEndingInZeroIsReturnedUnchanged) {
  unsigned char caller[4] = {'a', 'b', 'c', 0};
  TLD node(2, 4, caller, 0);
  // Data that already ends in 0 comes back as the caller's own pointer, with no copy and no
  // ownership taken.
  EXPECT_EQ(node.GetString(2, 0), caller);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
}

TEST(GetStringTest, NoDataGivesNull) {
  auto chain = workedExample();
  EXPECT_EQ(chain->GetString(0x10, 0), nullptr) << "a container";
  // The data pointer is set but the length is 0, and GetString gives null just as it does for a
  // node with no data.
  TLD empty(3, "", 0);  // data pointer set, length 0
  EXPECT_EQ(empty.GetString(3, 0), nullptr);
}

}  // namespace
