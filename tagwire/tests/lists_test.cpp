// Peer chains and embedded lists: building, walking, taking apart; copying and comparison.
#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

// A chain of count nodes with tags 1..count, each holding its tag as a number.
std::unique_ptr<TLD> chain(unsigned count) {
  // The head holds the number 1 and each AddPeer appends at the end, so chain(3) reads 1, 2, 3. A
  // count of 0 or 1 gives a lone node.
  auto head = std::make_unique<TLD>(1, 1u);
  for (unsigned tag = 2; tag <= count; ++tag) head->AddPeer(*new TLD(tag, tag));
  return head;
}

std::vector<unsigned> tagsOf(const TLD* node) {
  std::vector<unsigned> tags;
  for (; node != nullptr; node = node->GetPeer()) tags.push_back(node->GetTag());
  return tags;
}

TEST(PeerTest, LoneNode) {
  TLD lone(1);
  TLD* last = &lone;
  // The count excludes the node itself, and last is set to nullptr when there is no peer to point
  // at.
  EXPECT_EQ(lone.GetPeerCount(&last), 0u);
  EXPECT_EQ(last, nullptr);
  // Index 0 is the node itself, so GetPeerAt(0) needs no peers.
  EXPECT_EQ(&lone.GetPeerAt(0), &lone);
  EXPECT_EQ(lone.RemovePeer(), nullptr);
}

TEST(PeerTest, AddWalkAndRemove) {
  auto head = chain(2);
  auto tail = chain(2);  // a chain of its own, appended whole
  tail->SetTag(3);
  tail->GetPeer()->SetTag(4);
  // AddPeer takes the whole chain that tail heads, so both of its nodes follow 2; release hands
  // ownership to head.
  head->AddPeer(*tail.release());
  EXPECT_EQ(tagsOf(head.get()), (std::vector<unsigned>{1, 2, 3, 4}));
  TLD* last = nullptr;
  EXPECT_EQ(head->GetPeerCount(&last), 3u);
  EXPECT_EQ(last->GetTag(), 4u);
  // GetPeerAt counts from the head as 0, so index 2 is the node with tag 3.
  EXPECT_EQ(head->GetPeerAt(2).GetTag(), 3u);

  // RemovePeer detaches the node after the one it is called on (tag 3), links 2 straight to 4, and
  // returns the detached node for the caller to own.
  std::unique_ptr<TLD> removed(head->GetPeer()->RemovePeer());
  EXPECT_EQ(removed->GetTag(), 3u);
  EXPECT_EQ(removed->GetPeer(), nullptr) << "the removed node leaves the rest behind";
  EXPECT_EQ(tagsOf(head.get()), (std::vector<unsigned>{1, 2, 4}));
}

TEST(EmbeddedTest, LengthFollowsAddAndRemove) {
  TLD parent(9);
  TLD* a = new TLD(1, 0x1234u);
  TLD* b = new TLD(0x100, "hello", 1);
  parent.AddEmbedded(*a, 1);
  parent.AddEmbedded(*b, 1);
  // With the length flag set, each add increases the parent's length by the child's whole encoded
  // size, header included.
  EXPECT_EQ(parent.GetLength(), a->GetTLDLength() + b->GetTLDLength());
  EXPECT_EQ(parent.GetEmbeddedCount(), 2u);
  EXPECT_EQ(&parent.GetEmbeddedAt(1), b);
  // Bit 0x20 of the control byte marks a node that has an embedded list.
  EXPECT_EQ(TLDInternals::control(parent) & 0x20, 0x20);

  // RemoveEmbedded takes the first node of the list, subtracts its size from the parent's length
  // and clears its peer link.
  std::unique_ptr<TLD> first(parent.RemoveEmbedded());
  EXPECT_EQ(first.get(), a);
  EXPECT_EQ(first->GetPeer(), nullptr);
  EXPECT_EQ(parent.GetLength(), b->GetTLDLength());
  // The bit stays set while b is still embedded, and clears only once the list is empty.
  EXPECT_EQ(TLDInternals::control(parent) & 0x20, 0x20);
  std::unique_ptr<TLD> second(parent.RemoveEmbedded());
  EXPECT_EQ(second.get(), b);
  EXPECT_EQ(parent.GetLength(), 0u);
  EXPECT_EQ(TLDInternals::control(parent) & 0x20, 0);
  EXPECT_EQ(parent.RemoveEmbedded(), nullptr);
  EXPECT_EQ(parent.GetEmbeddedCount(), 0u);
}

TEST(EmbeddedTest, AddingWithoutLengthLeavesItAndRemovingStopsAtZero) {
  TLD parent(9);
  // A length flag of 0 leaves the parent's length untouched, even for a chain of three.
  parent.AddEmbedded(*chain(3).release(), 0);
  EXPECT_EQ(parent.GetLength(), 0u);
  EXPECT_EQ(parent.GetEmbeddedCount(), 3u);
  std::unique_ptr<TLD> removed(parent.RemoveEmbedded());
  // Removing subtracts the node's size but stops at zero rather than wrapping below it.
  EXPECT_EQ(parent.GetLength(), 0u) << "a length never maintained does not wrap around";
  EXPECT_EQ(parent.GetEmbeddedCount(), 2u);
}

class ListFailureTest : public ThrowModeTest {};

TEST_P(ListFailureTest, IndexPastTheEnd) {
  auto head = chain(2);
  TLD* result = nullptr;
  // Index 2 is one past a chain of two.
  EXPECT_EQ(reported([&] { result = &head->GetPeerAt(2); }),
            throwing() ? TLD::TLD_ERROR_OUT_OF_RANGE : TLD::TLD_ERROR_NONE);
  TLD parent(3);
  parent.AddEmbedded(*chain(2).release(), 1);
  TLD* embedded = nullptr;
  EXPECT_EQ(reported([&] { embedded = &parent.GetEmbeddedAt(2); }),
            throwing() ? TLD::TLD_ERROR_OUT_OF_RANGE : TLD::TLD_ERROR_NONE);
  TLD empty(4);
  EXPECT_EQ(reported([&] { empty.GetEmbeddedAt(0); }),
            throwing() ? TLD::TLD_ERROR_OUT_OF_RANGE : TLD::TLD_ERROR_NONE);
  if (!throwing()) {
    ASSERT_NE(result, nullptr);
    // Both out-of-range reads return the same node, a shared null node with tag 0 and length 0.
    EXPECT_EQ(result, embedded) << "both hand back the null node";
    EXPECT_EQ(result->GetTag(), 0u);
    EXPECT_EQ(result->GetLength(), 0u);
  }
}

TEST_P(ListFailureTest, AddEmbeddedToADataNode) {
  std::unique_ptr<TLD> owner(ownedZeros(1, 40));
  TLD& node = *owner;
  // The data pointer is kept so the throwing branch can show that the node still holds the same
  // buffer.
  unsigned char* data = node.GetData();
  TLD* child = new TLD(2, 0x77u);
  const TLD::TLD_ERROR error = reported([&] { node.AddEmbedded(*child, 1); });
  if (throwing()) {
    EXPECT_EQ(error, TLD::TLD_ERROR_DATA_AND_EMBEDDED);
    EXPECT_EQ(node.GetData(), data) << "nothing has changed";
    EXPECT_EQ(node.GetEmbedded(), nullptr);
    EXPECT_EQ(node.GetLength(), 40u);
    delete child;  // still the caller's
  } else {
    EXPECT_EQ(node.GetData(), nullptr);
    EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
    EXPECT_EQ(node.GetEmbedded(), child);
    EXPECT_EQ(node.GetLength(), 40u + child->GetTLDLength());
  }
}

INSTANTIATE_THROW_MODES(ListFailureTest);

// Adding a node that the tree already owns, or a node to its own chain or embedded list, is
// refused and changes nothing. Each case ends with the destructor of the stack-held root and two
// fresh nodes: a node owned twice would be freed twice (under ASan a report), and its block, or the
// root's stack memory, handed out as a node.
struct MisuseCase {
  const char* name;
  // build sets up a valid tree on the stack-held root; misuse then tries the add that must be
  // refused.
  void (*build)(TLD& root);
  void (*misuse)(TLD& root);
};

// Each case would make the tree hold a node twice or form a loop. For example, in PeerAddedTwice
// root already has P as its peer, and adding P again would link P into root's chain a second time.
const MisuseCase kMisuses[] = {
    {"PeerAddedTwice", [](TLD& root) { root.AddPeer(*new TLD(2, 5u)); },
     [](TLD& root) { root.AddPeer(*root.GetPeer()); }},
    {"NodeAddedAsItsOwnPeer", [](TLD&) {}, [](TLD& root) { root.AddPeer(root); }},
    {"PeerAddedAfterItself", [](TLD& root) { root.AddPeer(*new TLD(2, 5u)); },
     [](TLD& root) { root.GetPeer()->AddPeer(*root.GetPeer()); }},
    {"HeadAddedAfterItsOwnChain", [](TLD& root) { root.AddPeer(*new TLD(2, 5u)); },
     [](TLD& root) { root.GetPeer()->AddPeer(root); }},
    {"MiddleOfTheChainAddedFromItsHead",
     [](TLD& root) {
       root.AddPeer(*new TLD(2, 5u));
       root.AddPeer(*new TLD(3, 6u));
     },
     [](TLD& root) { root.AddPeer(*root.GetPeer()); }},
    {"NodeEmbeddedInItself", [](TLD&) {}, [](TLD& root) { root.AddEmbedded(root, 1); }},
    {"EmbeddedNodeAddedTwice",
     [](TLD& root) {
       root.AddEmbedded(*new TLD(2, 5u), 1);
       root.AddEmbedded(*new TLD(3, 6u), 1);
     },
     [](TLD& root) { root.AddEmbedded(*root.GetEmbedded(), 1); }},
    {"ChainEmbeddedInANodeOfItsOwn", [](TLD& root) { root.AddPeer(*new TLD(2)); },
     [](TLD& root) { root.GetPeer()->AddEmbedded(root, 1); }},
};

// The bool is the throw mode, and Combine runs every misuse case in both modes.
class MisuseTest : public testing::TestWithParam<std::tuple<MisuseCase, bool>> {};

TEST_P(MisuseTest, RefusedAndNothingChanges) {
  const MisuseCase& c = std::get<0>(GetParam());
  const bool throwing = std::get<1>(GetParam());
  GlobalThrowScope scope(throwing);
  {
    TLD root(1);
    c.build(root);
    // Encoding and length are taken before the misuse, so the checks below can prove nothing
    // changed.
    const Bytes before = encode(root);
    const unsigned length = root.GetLength();
    TLD::TLD_ERROR error = TLD::TLD_ERROR_NONE;
    // Only throwing mode raises the error; otherwise error stays NONE and the refusal is seen only
    // in the unchanged tree.
    try {
      c.misuse(root);
    } catch (TLD::TLD_ERROR thrown) {
      error = thrown;
    }
    EXPECT_EQ(error, throwing ? TLD::TLD_ERROR_INVALID_ARGUMENT : TLD::TLD_ERROR_NONE);
    EXPECT_EQ(root.GetLength(), length);
    EXPECT_EQ(hex(encode(root)), hex(before));
  }
  std::unique_ptr<TLD> first(new TLD(7));
  std::unique_ptr<TLD> second(new TLD(8));
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->GetTag(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MisuseTest, testing::Combine(testing::ValuesIn(kMisuses), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<MisuseCase, bool>>& info) {
                           // The mode is added to each case name so that every test in the pair
                           // gets a unique name.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Throwing" : "_NotThrowing");
                         });

// Copying.

TEST(CopyTest, CopiesTheWholeChainAndSubtreesWithOwnData) {
  auto source = workedExample();
  // The copy constructor copies the peer chain and the embedded lists, and each copied data node
  // owns a copy of its data.
  TLD copy(*source);
  EXPECT_EQ(encode(copy), encode(*source));
  EXPECT_EQ(copy.GetPeerCount(nullptr), 1u);
  EXPECT_EQ(copy.GetEmbeddedCount(), 2u);
  const TLD& second = copy.GetEmbeddedAt(1);
  EXPECT_NE(second.GetData(), source->GetEmbeddedAt(1).GetData());
  EXPECT_EQ(second.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
  // The control byte and local options come across unchanged along with the content.
  EXPECT_EQ(TLDInternals::control(copy), TLDInternals::control(*source));
  EXPECT_EQ(copy.GetLocalOptions(), source->GetLocalOptions());
}

TEST(CopyTest, WithoutCopyDataRefersToTheSourceBytes) {
  std::unique_ptr<TLD> owner(ownedZeros(1, 40));  // heap data, owned by the source only
  TLD& source = *owner;
  source.AddPeer(*new TLD(2, "xy", 1));
  {
    // With copyData 0, every node in the chain shares the source's data pointers without owning
    // them.
    TLD copy(source, 0);
    EXPECT_EQ(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetPeer()->GetData(), source.GetPeer()->GetData());
    EXPECT_EQ(copy.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
    EXPECT_EQ(copy.GetPeer()->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
  }  // freeing the copy frees none of the source's bytes (a double free would be caught)
  // Byte 39 is the last of the 40, read after the copy was destroyed.
  EXPECT_EQ(source.GetData()[39], 0);
}

TEST(CopyTest, AssignmentReplacesTheOldContent) {
  auto source = chain(3);
  TLD target(7);
  // Old content for the assignment to replace: data with a length of 40 set through CopyData, plus
  // a peer.
  target.CopyData(nullptr, 40, 0);
  target.AddPeer(*new TLD(8));
  // Assignment replaces the whole chain, so peer 8 is gone and the target holds tags 1, 2 and 3.
  target = *source;
  EXPECT_EQ(tagsOf(&target), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(encode(target), encode(*source));
  const TLD& same = target;
  target = same;  // assignment to itself changes nothing
  EXPECT_EQ(tagsOf(&target), (std::vector<unsigned>{1, 2, 3}));
}

TEST(CopyTest, CopyingFromANodeThisNodeOwns) {
  auto head = workedExample();
  // The peer's encoding is taken before the assignment, because the assignment frees the peer.
  const Bytes peerBytes = encode(*head->GetPeer());
  *head = *head->GetPeer();  // the source is freed by the assignment itself
  EXPECT_EQ(encode(*head), peerBytes);

  auto parent = workedExample();
  // Copying from the first embedded node brings its peer along and leaves no embedded list, so the
  // result is 0x01 followed by 0x0102.
  parent->Copy(*parent->GetEmbedded(), 1);
  EXPECT_EQ(tagsOf(parent.get()), (std::vector<unsigned>{0x01, 0x0102}));
  EXPECT_EQ(parent->GetEmbedded(), nullptr);
}

// A source inside this node's own tree is copied with its data whatever copyData says: the old
// tree, the source among it, is freed once the copy is made. The data (40 bytes, on the heap) and
// the source's peer must come through intact.
TEST(CopyTest, FromAnOwnedPeerOrEmbeddedNodeInEitherCopyMode) {
  for (unsigned copyData : {0u, 1u}) {
    for (bool embedded : {false, true}) {
      SCOPED_TRACE(testing::Message() << "copyData " << copyData << (embedded ? ", embedded" : ", peer"));
      auto head = std::make_unique<TLD>(1);
      TLD* source = new TLD(2, "a text longer than fits inside the node", 1);
      source->AddPeer(*new TLD(3, 0x1234u));
      if (embedded)
        head->AddEmbedded(*source, 1);
      else
        head->AddPeer(*source);
      // The expected bytes are taken while the source still exists, because Copy frees it.
      const Bytes expected = encode(*source);
      head->Copy(*source, copyData);
      // Ownership is taken even with copyData 0, because the source's own buffer is freed with the
      // old tree.
      EXPECT_EQ(head->GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 1u);
      // Fresh nodes take the freed blocks and overwrite them.
      std::unique_ptr<TLD> fresh(ownedZeros(9, 40));
      std::unique_ptr<TLD> another(new TLD(10, 0xFFFFu));
      EXPECT_EQ(hex(encode(*head)), hex(expected));
    }
  }
}

TEST(CopyTest, ANodeWithALengthButNoDataCopiesWithoutData) {
  TLD source(5);
  source.SetLength(5);
  // A length with no data copies as it is: the length stays and no data pointer is invented.
  TLD copy(source);
  EXPECT_EQ(copy.GetData(), nullptr);
  EXPECT_EQ(copy.GetLength(), 5u);
  EXPECT_EQ(copy == source, 1);
}

struct EqualityCase {
  const char* name;
  TLD* (*left)();
  TLD* (*right)();
  // operator== returns an int, 1 or 0.
  int equal;
};

// Only the tag, the length and the data bytes decide equality. Ownership does not count, a
// container's embedded contents are not compared, and data against no data at the same length is
// unequal.
const EqualityCase kEquality[] = {
    {"SameNumber", [] { return new TLD(1, 5u); }, [] { return new TLD(1, 5u); }, 1},
    {"OtherTag", [] { return new TLD(1, 5u); }, [] { return new TLD(2, 5u); }, 0},
    {"OtherValue", [] { return new TLD(1, 5u); }, [] { return new TLD(1, 6u); }, 0},
    {"OtherLength", [] { return new TLD(1, "ab", 1); }, [] { return new TLD(1, "abc", 1); }, 0},
    {"OwnedAndReferenced", [] { return new TLD(1, "ab", 1); }, [] { return new TLD(1, "ab", 0); }, 1},
    {"BothEmpty", [] { return new TLD(3); }, [] { return new TLD(3); }, 1},
    {"DataAgainstNone", [] { return ownedZeros(1, 2); },
     [] {
       TLD* node = new TLD(1);
       node->SetLength(2);
       return node;
     },
     0},
    {"ContainersOfEqualLength",  // contents are not compared
     [] {
       TLD* node = new TLD(4);
       node->AddEmbedded(*new TLD(1, 1u), 1);
       return node;
     },
     [] {
       TLD* node = new TLD(4);
       node->AddEmbedded(*new TLD(2, 9u), 1);
       return node;
     },
     1},
};

class EqualityTest : public testing::TestWithParam<EqualityCase> {};

TEST_P(EqualityTest, ComparesTagLengthAndData) {
  std::unique_ptr<TLD> left(GetParam().left());
  std::unique_ptr<TLD> right(GetParam().right());
  // Each pair is checked in both orders so that the comparison is shown to be symmetric.
  EXPECT_EQ(*left == *right, GetParam().equal);
  EXPECT_EQ(*right == *left, GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualityTest, testing::ValuesIn(kEquality),
                         [](const testing::TestParamInfo<EqualityCase>& info) { return info.param.name; });

}  // namespace
