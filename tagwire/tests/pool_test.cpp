// Node memory: blocks recycled last in, first out, in either threading mode.
#include <atomic>
#include <thread>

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

// Two threads at once, each deleting a node and creating one again and again: each gets back the
// block it deleted last, never one the other thread is using or has just released.
TEST(NodePoolThreadTest, EachThreadGetsBackTheBlockItDeletedLast) {
  ASSERT_TRUE(TLD::GetMultiThreaded());
  std::atomic<unsigned> mismatches{0};
  auto work = [&](unsigned tag) {
    std::vector<std::unique_ptr<TLD>> held;
    for (unsigned i = 0; i < 20000; ++i) {
      held.emplace_back(new TLD(tag, i));  // keeps some blocks in use, so the cache moves
      if (held.size() > 300) held.erase(held.begin(), held.begin() + 150);
      TLD* node = new TLD(tag, i);
      void* block = node;
      delete node;
      TLD* again = new TLD(tag, i + 1);
      if (static_cast<void*>(again) != block || again->GetNumber(tag, 0) != i + 1) ++mismatches;
      delete again;
    }
  };
  std::thread first(work, 1), second(work, 2);
  first.join();
  second.join();
  EXPECT_EQ(mismatches.load(), 0u);
}

// A thread's blocks are not lost when it ends: the next thread that needs a block gets the one the
// ended thread deleted last.
TEST(NodePoolThreadTest, BlocksOfAnEndedThreadAreHandedOutAgain) {
  ASSERT_TRUE(TLD::GetMultiThreaded());
  void* released = nullptr;
  std::thread([&] {
    TLD* node = new TLD(2);
    released = node;
    delete node;
  }).join();
  void* taken = nullptr;
  std::thread([&] {
    TLD* node = new TLD(3);
    taken = node;
    delete node;
  }).join();
  EXPECT_EQ(taken, released);
}

#if defined(__SANITIZE_ADDRESS__)
// Freed node blocks stay with the library but are poisoned: using a deleted node, or deleting it a
// second time, is reported.
TEST(NodePoolDeathTest, UseAfterDeleteIsReported) {
  EXPECT_DEATH(
      {
        TLD* node = new TLD(1, 0x1234u);
        delete node;
        std::printf("%u\n", node->GetTag());
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        TLD* node = new TLD(1);
        delete node;
        delete node;
      },
      "use-after-poison");
}
#endif

INSTANTIATE_TEST_SUITE_P(Modes, NodePoolModeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "MultiThreaded" : "SingleThreaded");
                         });

}  // namespace
