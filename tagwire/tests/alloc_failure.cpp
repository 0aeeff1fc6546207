// Allocation failure. This program replaces every form of the global operator new and operator
// delete (on malloc and free, so each pair matches) and makes allocations fail on demand: every
// byte array, the k-th allocation of any form, or all of them. It also counts allocations.
#include <atomic>
#include <cstdlib>
#include <new>
#include <algorithm>
#include <thread>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {
bool failArrays = false;   // byte arrays taken with the nothrow array form (node blocks, data)
bool failAll = false;      // every allocation
unsigned long failAt = 0;  // non-zero: the allocation that counts down to 0 fails
std::atomic<unsigned long> allocations{0};

bool refused() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (failAll) return true;
  return failAt != 0 && --failAt == 0;
}

void* take(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* takeOrThrow(std::size_t size) {
  void* block = refused() ? nullptr : take(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
}  // namespace

#define REPLACED __attribute__((visibility("default")))
REPLACED void* operator new(std::size_t size) { return takeOrThrow(size); }
REPLACED void* operator new[](std::size_t size) { return takeOrThrow(size); }
REPLACED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return refused() ? nullptr : take(size);
}
REPLACED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (refused() || failArrays) return nullptr;
  return take(size);
}
REPLACED void operator delete(void* block) noexcept { std::free(block); }
REPLACED void operator delete[](void* block) noexcept { std::free(block); }
REPLACED void operator delete(void* block, std::size_t) noexcept { std::free(block); }
REPLACED void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
REPLACED void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
REPLACED void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

class AllocationFailureTest : public ThrowModeTest {
 protected:
  void SetUp() override { failArrays = true; }
  void TearDown() override { failArrays = false; }

  // Runs action and checks that it threw TLD_ERROR_NO_MEMORY whatever the throw setting.
  template <typename Action>
  void expectNoMemory(Action action) {
    try {
      action();
      ADD_FAILURE() << "nothing thrown";
    } catch (TLD::TLD_ERROR error) {
      EXPECT_EQ(error, TLD::TLD_ERROR_NO_MEMORY);
    }
  }
};

TEST_P(AllocationFailureTest, NewBlock) {
  expectNoMemory([] { TLDInternals::allocate(100); });
}

TEST_P(AllocationFailureTest, CopyDataAttachesNothing) {
  unsigned char source[100] = {1};
  TLD node(1, 0x1234u);
  expectNoMemory([&] { node.CopyData(source, sizeof source, 0); });
  EXPECT_EQ(node.GetData(), nullptr);
  EXPECT_EQ(node.GetLocalOption(TLD::TLD_OPTION_OWN_DATA), 0u);
  node.CopyData(source, 32, 0);  // the inline buffer needs no allocation
  EXPECT_EQ(node.GetLength(), 32u);
}

TEST_P(AllocationFailureTest, NodeOnceThePoolRunsDry) {
  // The pool hands out the blocks it holds; after that a node needs a new block, which fails.
  std::vector<std::unique_ptr<TLD>> nodes;
  expectNoMemory([&] {
    for (;;) nodes.emplace_back(new TLD(1, 0x1234u));
  });
}

TEST_P(AllocationFailureTest, EncodeLeavesNoBuffer) {
  failArrays = false;
  auto chain = workedExample();
  failArrays = true;
  unsigned char* buffer = nullptr;
  unsigned size = 7;
  expectNoMemory([&] { TLD::Encode(*chain, &buffer, size, 0); });
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_P(AllocationFailureTest, DecodeWithOwnDataLeavesNothing) {
  failArrays = false;
  std::unique_ptr<TLD> big(ownedZeros(5, 100));
  Bytes input = encode(*big);
  input.insert(input.begin(), kWorkedExampleLittle.begin(), kWorkedExampleLittle.end());
  failArrays = true;
  TLD* chain = nullptr;
  expectNoMemory([&] { TLD::Decode(input.data(), &chain, input.size(), TLD::TLD_OPTION_OWN_DATA); });
  EXPECT_EQ(chain, nullptr);  // the nodes decoded before are freed: the leak check would see them
}

INSTANTIATE_THROW_MODES(AllocationFailureTest);

// Fails the first, second, ... allocation of action in turn, until action runs without reaching
// the one set to fail. Each failure must surface as TLD_ERROR_NO_MEMORY, and afterwards
// unchanged() must hold; the leak check at exit sees anything a failure left behind. Returns how
// many allocations action makes.
template <typename Action, typename Unchanged>
unsigned failEachAllocation(Action action, Unchanged unchanged) {
  for (unsigned k = 1;; ++k) {
    failAt = k;
    bool failed = false;
    try {
      action();
    } catch (TLD::TLD_ERROR error) {
      EXPECT_EQ(error, TLD::TLD_ERROR_NO_MEMORY) << "allocation " << k;
      failed = true;
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "std::bad_alloc escaped at allocation " << k;
      failed = true;
    }
    const bool reached = failAt == 0;
    failAt = 0;
    if (!reached) {
      EXPECT_FALSE(failed) << "failed without a failing allocation";
      return k - 1;
    }
    EXPECT_TRUE(failed) << "allocation " << k << " failed unnoticed";
    unchanged();
  }
}

// A chain whose data and nesting need allocations: owned data longer than fits a node, and
// containers three deep.
std::unique_ptr<TLD> allocatingTree() {
  auto root = workedExample();
  TLD* outer = new TLD(0x30);
  TLD* inner = new TLD(0x31);
  inner->AddEmbedded(*ownedZeros(0x32, 100), 1);
  inner->AddEmbedded(*ownedZeros(0x33, 40), 1);
  outer->AddEmbedded(*inner, 1);
  root->AddPeer(*outer);
  return root;
}

TEST(OrdinaryAllocationFailureTest, EveryStepOfTheCodecCopyAndHiddenTags) {
  std::unique_ptr<TLD> source = allocatingTree();
  const Bytes bytes = encode(*source);

  unsigned char* buffer = nullptr;
  unsigned size = 0;
  EXPECT_GT(failEachAllocation([&] { TLD::Encode(*source, &buffer, size, 0); },
                               [&] {
                                 EXPECT_EQ(buffer, nullptr);
                                 EXPECT_EQ(size, 0u);
                               }),
            1u);
  delete[] buffer;

  TLD* decoded = nullptr;
  EXPECT_GT(failEachAllocation(
                [&] {
                  TLD::Decode(const_cast<unsigned char*>(bytes.data()), &decoded,
                              static_cast<unsigned>(bytes.size()), TLD::TLD_OPTION_OWN_DATA);
                },
                [&] { EXPECT_EQ(decoded, nullptr); }),
            1u);
  delete decoded;

  // Copies over a node that holds a tree of its own, from outside and from one of its own peers.
  for (unsigned copyData : {0u, 1u}) {
    for (bool fromOwnPeer : {false, true}) {
      SCOPED_TRACE(testing::Message() << "copyData " << copyData << (fromOwnPeer ? ", own peer" : ""));
      std::unique_ptr<TLD> target = allocatingTree();
      const Bytes before = encode(*target);
      const TLD& from = fromOwnPeer ? target->GetPeerAt(2) : *source;
      const Bytes expected = encode(const_cast<TLD&>(from));
      EXPECT_GT(failEachAllocation([&] { target->Copy(from, copyData); },
                                   [&] { EXPECT_EQ(hex(encode(*target)), hex(before)); }),
                0u);
      EXPECT_EQ(hex(encode(*target)), hex(expected));
    }
  }

  std::unique_ptr<TLD> hidden = allocatingTree();
  EXPECT_GT(failEachAllocation([&] { hidden->EncodeHiddenTag(0x30, 0); },
                               [&] {
                                 ASSERT_NE(hidden->Find(0x30, 0), nullptr);
                                 EXPECT_NE(hidden->Find(0x30, 0)->GetEmbedded(), nullptr);
                                 EXPECT_EQ(hex(encode(*hidden)), hex(bytes));
                               }),
            1u);
  EXPECT_EQ(hidden->Find(0x32, 0), nullptr);
  EXPECT_EQ(hidden->DecodeHiddenTag(0x30, 0), TLD::TLD_ERROR_NONE);
  EXPECT_EQ(hex(encode(*hidden)), hex(bytes));
}

// Every node is created, then every allocation fails: deleting the nodes needs no memory, and the
// same blocks come back for as many new nodes, in both threading modes.
TEST(NodePoolAllocationTest, DeletingNeedsNoMemoryAndTheBlocksComeBack) {
  const bool saved = TLD::GetMultiThreaded();
  for (bool multiThreaded : {true, false}) {
    TLD::SetMultiThreaded(multiThreaded);
    std::vector<TLD*> nodes;
    for (int i = 0; i < 3000; ++i) nodes.push_back(new TLD(1, 0x1234u));
    std::vector<void*> blocks(nodes.begin(), nodes.end());
    failAll = true;
    for (TLD* node : nodes) delete node;  // noexcept: a throw would end the program
    for (TLD*& node : nodes) node = new TLD(2, 0x5678u);
    failAll = false;
    std::vector<void*> again(nodes.begin(), nodes.end());
    std::sort(blocks.begin(), blocks.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, blocks) << (multiThreaded ? "multi-threaded" : "single-threaded");
    for (TLD* node : nodes) delete node;
  }
  TLD::SetMultiThreaded(saved);
}

// Once warmed up, building and freeing trees allocates nothing, in either mode and on a thread of
// its own.
TEST(NodePoolAllocationTest, SteadyStateAllocatesNothing) {
  auto round = [] {
    TLD root(1);
    TLD* last = &root;
    for (unsigned i = 0; i < 2000; ++i) {
      TLD* container = new TLD(2);
      container->AddEmbedded(*new TLD(3, i), 1);
      last->AddPeer(*container);
      last = container;
    }
  };
  auto allocationsOfRounds = [&] {
    round();  // warm-up: the pool takes what it needs
    const unsigned long before = allocations.load();
    for (int i = 0; i < 5; ++i) round();
    return allocations.load() - before;
  };
  const bool saved = TLD::GetMultiThreaded();
  TLD::SetMultiThreaded(false);
  EXPECT_EQ(allocationsOfRounds(), 0u) << "single-threaded";
  TLD::SetMultiThreaded(true);
  EXPECT_EQ(allocationsOfRounds(), 0u) << "multi-threaded";
  unsigned long onThread = 1;
  std::thread([&] { onThread = allocationsOfRounds(); }).join();
  EXPECT_EQ(onThread, 0u) << "on another thread";
  TLD::SetMultiThreaded(saved);
}

}  // namespace
