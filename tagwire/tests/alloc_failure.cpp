// Allocation failure. The library takes every byte array through the nothrow array form of
// operator new; this program replaces that one function so a test can make it fail.
#include <new>

#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {
bool failArrays = false;
}

__attribute__((visibility("default"))) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failArrays) return nullptr;
  try {
    return ::operator new[](size);  // the ordinary form, so delete[] matches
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

TEST_P(AllocationFailureTest, EncodeLeavesNoBuffer) {
  auto chain = workedExample();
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

}  // namespace
