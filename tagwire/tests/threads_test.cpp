// Several threads creating and deleting nodes at once through the shared node pool. The test
// command also runs this under ThreadSanitizer.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "tld_test_support.h"

namespace {

// A tree whose every value depends on seed and round, so nodes handed to two threads at once
// would show up as a wrong encoding.
std::unique_ptr<TLD> treeFor(unsigned seed, unsigned round) {
  auto root = std::make_unique<TLD>(seed);
  for (unsigned group = 0; group < 8; ++group) {
    TLD* container = new TLD(0x100 + group);
    for (unsigned item = 0; item < 6; ++item)
      container->AddEmbedded(*new TLD(item + 1, seed * 1000003u + round * 97u + group * 7u + item), 1);
    TLD* hidden = new TLD(0x77);
    hidden->AddEmbedded(*new TLD(0x78, "hidden text", 1), 1);
    container->AddEmbedded(*hidden, 1);
    root->AddEmbedded(*container, 1);
  }
  root->AddPeer(*new TLD(0x200, round));
  return root;
}

TEST(ThreadStressTest, TreesBuiltDecodedCopiedAndFreedOnSeveralThreads) {
  ASSERT_TRUE(TLD::GetMultiThreaded());
  const unsigned kThreads = 4, kRounds = 150;
  std::atomic<unsigned> wrong{0};
  auto work = [&](unsigned seed) {
    for (unsigned round = 0; round < kRounds; ++round) {
      std::unique_ptr<TLD> tree = treeFor(seed, round);
      const Bytes bytes = encode(*tree);

      TLD* decoded = nullptr;
      if (TLD::Decode(const_cast<unsigned char*>(bytes.data()), &decoded, static_cast<unsigned>(bytes.size()),
                      TLD::TLD_OPTION_OWN_DATA) != TLD::TLD_ERROR_NONE) {
        ++wrong;
        continue;
      }
      std::unique_ptr<TLD> decodedOwner(decoded);
      TLD copy(*decoded);
      tree.reset();  // freed while the other threads allocate

      if (copy.EncodeHiddenTag(0x77, 0) != TLD::TLD_ERROR_NONE) ++wrong;
      if (copy.DecodeHiddenTag(0x77, 0) != TLD::TLD_ERROR_NONE) ++wrong;
      std::unique_ptr<TLD> references(copy.FindReference(0x78, 0xFFFFFFFF, 0));
      if (references == nullptr || references->GetPeerCount(nullptr) + 1 != 8) ++wrong;
      if (encode(copy) != bytes || encode(*decoded) != bytes) ++wrong;
      if (copy.GetNumber(0x200, 0) != round) ++wrong;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= kThreads; ++seed) threads.emplace_back(work, seed);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0u);
}

// Trees built on one thread and freed on another: their blocks travel from the freeing thread's
// cache through the shared list to the building thread. Every tree is checked before it is freed,
// so a block handed to two nodes at once shows up as a wrong encoding.
TEST(ThreadStressTest, TreesBuiltOnOneThreadAndFreedOnAnother) {
  ASSERT_TRUE(TLD::GetMultiThreaded());
  const unsigned kProducers = 2, kTrees = 300;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::pair<unsigned, std::unique_ptr<TLD>>> queue;
  unsigned producing = kProducers;
  std::atomic<unsigned> wrong{0};

  auto produce = [&](unsigned seed) {
    for (unsigned round = 0; round < kTrees; ++round) {
      std::unique_ptr<TLD> tree = treeFor(seed, round);
      std::lock_guard<std::mutex> lock(mutex);
      queue.emplace_back(seed * 100000u + round, std::move(tree));
      ready.notify_one();
    }
    std::lock_guard<std::mutex> lock(mutex);
    --producing;
    ready.notify_one();
  };
  auto consume = [&] {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return !queue.empty() || producing == 0; });
      if (queue.empty()) return;
      auto item = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      const unsigned seed = item.first / 100000u, round = item.first % 100000u;
      if (encode(*item.second) != encode(*treeFor(seed, round))) ++wrong;
      item.second.reset();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= kProducers; ++seed) threads.emplace_back(produce, seed);
  threads.emplace_back(consume);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0u);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
