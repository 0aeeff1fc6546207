// Allocation failure. The library takes every byte array (node blocks included) through the
// nothrow array form of operator new, and the cells of its node pool through the nothrow single
// form; this program replaces those two functions so a test can make them fail.
#include <new>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {
bool failArrays = false;
bool failCells = false;
unsigned refusedCells = 0;
}  // namespace

__attribute__((visibility("default"))) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failArrays) return nullptr;
  try {
    return ::operator new[](size);  // the ordinary form, so delete[] matches
  } catch (...) {
    return nullptr;
  }
}

__attribute__((visibility("default"))) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (failCells) {
    ++refusedCells;
    return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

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

TEST(PoolCellFailureTest, BlocksWithoutACellGoBackToTheHeap) {
  // More nodes than the pool has spare cells, so deleting them needs new cells, which fail.
  std::vector<TLD*> nodes;
  for (int i = 0; i < 3000; ++i) nodes.push_back(new TLD(1, 0x1234u));
  failCells = true;
  refusedCells = 0;
  for (TLD* node : nodes) delete node;  // never throws
  failCells = false;
  EXPECT_GT(refusedCells, 0u);
  // Nothing is lost (the leak check at exit reports a lost block) and the pool goes on recycling.
  TLD* first = new TLD(2);
  void* block = first;
  delete first;
  TLD* second = new TLD(3);
  EXPECT_EQ(static_cast<void*>(second), block);
  delete second;
}

}  // namespace
