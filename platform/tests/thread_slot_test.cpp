// ThreadSlot: each thread sees its own pointer, and an ending thread's clean-up gets it.
#include "platform/thread_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> gCleanedSum{0};
void PLATFORM_THREAD_SLOT_CLEANUP addToSum(void* value) { gCleanedSum += *static_cast<int*>(value); }
platform::ThreadSlot gSlot(&addToSum);

TEST(ThreadSlot, EachThreadKeepsItsOwnAndHandsItToTheCleanupAtItsEnd) {
  static int seven = 7, eleven = 11;
  EXPECT_EQ(gSlot.get(), nullptr);
  std::thread([] {
    ASSERT_TRUE(gSlot.set(&seven));
    EXPECT_EQ(gSlot.get(), &seven);
  }).join();
  std::thread([] {
    EXPECT_EQ(gSlot.get(), nullptr) << "a new thread starts empty";
    ASSERT_TRUE(gSlot.set(&eleven));
  }).join();
  std::thread([] { EXPECT_EQ(gSlot.get(), nullptr); }).join();  // never set: no clean-up
  EXPECT_EQ(gCleanedSum.load(), 18);
  EXPECT_EQ(gSlot.get(), nullptr) << "the main thread's own stays apart";
}

std::atomic<int> gReleasedSum{0};
void PLATFORM_THREAD_SLOT_CLEANUP addToReleasedSum(void* value) { gReleasedSum += *static_cast<int*>(value); }

// A released slot no longer calls the clean-up when a thread ends (a library about to be
// unloaded releases it), and can be set again afterwards.
TEST(ThreadSlot, AReleasedSlotCallsNoCleanupAtThreadEndAndCanBeSetAgain) {
  static platform::ThreadSlot slot(&addToReleasedSum);
  static int three = 3, five = 5;
  std::thread([] {
    ASSERT_TRUE(slot.set(&three));
    slot.release();
    EXPECT_EQ(slot.get(), nullptr);
  }).join();
#if defined(_WIN32)
  EXPECT_EQ(gReleasedSum.load(), 3) << "Windows hands the value to the clean-up as the slot goes";
#else
  EXPECT_EQ(gReleasedSum.load(), 0) << "no clean-up at the end of the thread";
#endif
  const int before = gReleasedSum.load();
  std::thread([] { ASSERT_TRUE(slot.set(&five)); }).join();
  EXPECT_EQ(gReleasedSum.load(), before + 5) << "set after release makes a working slot";
  slot.release();
  slot.release();  // nothing left to give back
  EXPECT_EQ(gReleasedSum.load(), before + 5);
}

}  // namespace
