// Node memory: blocks recycled last in, first out, in either threading mode.
#include "tld_test_support.h"

namespace {

TEST(NodePoolTest, MultiThreadedAtStart) { EXPECT_TRUE(TLD::GetMultiThreaded()); }

// Runs each test in one threading mode and puts the mode back afterwards.
class NodePoolModeTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { TLD::SetMultiThreaded(GetParam()); }
  void TearDown() override { TLD::SetMultiThreaded(saved_); }

 private:
  bool saved_ = TLD::GetMultiThreaded();
};

TEST_P(NodePoolModeTest, TheBlockDeletedLastIsHandedOutFirst) {
  EXPECT_EQ(TLD::GetMultiThreaded(), GetParam());
  TLD* a = new TLD(1);
  TLD* b = new TLD(2);
  void* blockA = a;
  void* blockB = b;
  delete a;
  delete b;
  TLD* c = new TLD(3);
  TLD* d = new TLD(4);
  EXPECT_EQ(static_cast<void*>(c), blockB);
  EXPECT_EQ(static_cast<void*>(d), blockA);
  delete c;
  delete d;
}

TEST_P(NodePoolModeTest, ARecycledBlockStartsAsAFreshNode) {
  // The block last held a container with a peer; the constructor sets every field again.
  auto used = workedExample();
  TLD* container = used.release();
  void* block = container;
  TLD* peer = container->RemovePeer();
  delete peer;
  delete container;  // deleted last: its block comes back first
  TLD* fresh = new TLD(9, "text", 1);
  ASSERT_EQ(static_cast<void*>(fresh), block);
  EXPECT_EQ(fresh->GetEmbedded(), nullptr);
  EXPECT_EQ(fresh->GetPeer(), nullptr);
  EXPECT_EQ(dataOf(*fresh), (Bytes{'t', 'e', 'x', 't'}));
  EXPECT_EQ(encode(*fresh), (Bytes{0x00, 0x09, 0x04, 't', 'e', 'x', 't'}));
  delete fresh;
}

TEST_P(NodePoolModeTest, BlocksOfALargerDerivedClassAreReusedSafely) {
  struct Annotated : TLD {
    explicit Annotated(unsigned tag) : TLD(tag) {}
    char note[64] = "annotated";
  };
  TLD* derived = new Annotated(5);
  void* block = derived;
  delete derived;  // through the virtual destructor and the class's operator delete
  TLD* node = new TLD(6, 0x1234u);
  EXPECT_EQ(static_cast<void*>(node), block);
  EXPECT_EQ(node->GetNumber(6, 0), 0x1234u);
  delete node;
}

INSTANTIATE_TEST_SUITE_P(Modes, NodePoolModeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "MultiThreaded" : "SingleThreaded");
                         });

}  // namespace
