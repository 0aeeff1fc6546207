// Global options, error reporting through _throw and the null node, data buffers, revision.
#include "TLDInternals.h"
#include "tld_test_support.h"

namespace {

TEST(GlobalOptionsTest, StartWithThrowAndPermanent) {
  // Every test that changes the word puts it back, so the initial value is still visible here.
  EXPECT_EQ(TLD::GetGlobalOptions(), 0x14u);
  EXPECT_EQ(TLD::GetGlobalOption(TLD::TLD_OPTION_THROW), 1u);
  EXPECT_EQ(TLD::GetRevision(), 9u);
}

// SetGlobalOptions(0) still leaves 0x10, so that bit is permanent; clearing it through
// SetGlobalOption is ignored too. A value of 2 clears the throw bit 0x04, and NO_PEERS is bit
// 0x200. GlobalThrowScope puts the word back afterwards.
TEST(GlobalOptionsTest, PermanentCannotBeCleared) {
  GlobalThrowScope restore(true);
  TLD::SetGlobalOptions(0);
  EXPECT_EQ(TLD::GetGlobalOptions(), 0x10u);
  TLD::SetGlobalOptions(0x14);
  TLD::SetGlobalOption(TLD::TLD_OPTION_PERMANENT, 0);
  EXPECT_EQ(TLD::GetGlobalOptions(), 0x14u);
  TLD::SetGlobalOption(TLD::TLD_OPTION_THROW, 2);
  EXPECT_EQ(TLD::GetGlobalOptions(), 0x10u);
  TLD::SetGlobalOption(TLD::TLD_OPTION_NO_PEERS, 1);
  EXPECT_EQ(TLD::GetGlobalOptions(), 0x210u);
  EXPECT_EQ(TLD::GetGlobalOption(TLD::TLD_OPTION_NO_PEERS), 1u);
  EXPECT_EQ(TLD::GetGlobalOption(TLD::TLD_OPTION_THROW), 0u);
}

// A lone node has no peer at index 1, and the error is thrown as the enum value itself.
TEST(ThrowTest, ThrowsTheErrorValueWhenThrowingIsOn) {
  GlobalThrowScope restore(true);
  TLD lone(1);
  try {
    lone.GetPeerAt(1);
    FAIL() << "no exception";
  } catch (TLD::TLD_ERROR error) {
    EXPECT_EQ(error, TLD::TLD_ERROR_OUT_OF_RANGE);
  }
}

// Every failed lookup and every raise returns the same empty node: tag, length, data and links are
// all empty or zero.
TEST(ThrowTest, HandsBackOneSharedNullNodeWhenThrowingIsOff) {
  GlobalThrowScope restore(false);
  TLD lone(1, 0x1234u);
  TLD& first = lone.GetPeerAt(1);
  EXPECT_EQ(first.GetTag(), 0u);
  EXPECT_EQ(first.GetLength(), 0u);
  EXPECT_EQ(first.GetData(), nullptr);
  EXPECT_EQ(first.GetPeer(), nullptr);
  EXPECT_EQ(first.GetEmbedded(), nullptr);
  EXPECT_EQ(&lone.GetEmbeddedAt(0), &first);
  EXPECT_EQ(&TLDInternals::raise(TLD::TLD_ERROR_NOT_FOUND), &first);
}

// TLD_ERROR_NO_MEMORY is thrown whatever the throw option says.
TEST(ThrowTest, NoMemoryIsThrownEvenWhenThrowingIsOff) {
  GlobalThrowScope restore(false);
  EXPECT_THROW(TLDInternals::raise(TLD::TLD_ERROR_NO_MEMORY), TLD::TLD_ERROR);
}

class BufferFailureTest : public ThrowModeTest {};

// With throwing off, allocate(0) reports nothing and returns a block, which must still be
// released.
TEST_P(BufferFailureTest, ZeroSizeIsAnInvalidArgument) {
  unsigned char* block = nullptr;
  EXPECT_EQ(reported([&] { block = TLDInternals::allocate(0); }),
            throwing() ? TLD::TLD_ERROR_INVALID_ARGUMENT : TLD::TLD_ERROR_NONE);
  if (throwing()) {
    EXPECT_EQ(block, nullptr);
  } else {
    ASSERT_NE(block, nullptr) << "goes on with an empty allocation";
    TLDInternals::release(block, 1);
  }
}

// Releasing a null block is reported as an invalid argument when throwing is on.
TEST_P(BufferFailureTest, ReleasingNullIsAnInvalidArgument) {
  EXPECT_EQ(reported([&] { TLDInternals::release(nullptr, 1); }),
            throwing() ? TLD::TLD_ERROR_INVALID_ARGUMENT : TLD::TLD_ERROR_NONE);
}

INSTANTIATE_THROW_MODES(BufferFailureTest);

// Every allocated byte must be zero, checked here over all 100.
TEST(BufferTest, NewBlocksAreZeroFilled) {
  unsigned char* block = TLDInternals::allocate(100);
  EXPECT_EQ(hex(block, 100), hex(Bytes(100, 0)));
  TLDInternals::release(block, 1);
}

}  // namespace
