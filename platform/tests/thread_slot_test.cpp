// ThreadSlot: each thread sees its own pointer, and an ending thread's clean-up gets it.
#include "platform/thread_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> gCleanedSum{0};
void addToSum(void* value) { gCleanedSum += *static_cast<int*>(value); }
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

}  // namespace
