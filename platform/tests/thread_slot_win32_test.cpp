// ThreadSlot on Windows: releasing the slot hands every value that threads still hold to the
// clean-up at once, so that a library unloaded while its threads live leaves nothing behind
// for their ends to call.
#include "platform/thread_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> gCleanedSum{0};
std::atomic<int> gCleanups{0};
void PLATFORM_THREAD_SLOT_CLEANUP countCleanup(void* value) {
  gCleanedSum += *static_cast<int*>(value);
  ++gCleanups;
}

TEST(ThreadSlotWin32, ReleaseHandsTheValuesOfLivingThreadsToTheCleanupOnce) {
  static platform::ThreadSlot slot(&countCleanup);
  static int two = 2, forty = 40, hundred = 100;
  std::mutex m;
  std::condition_variable cv;
  int ready = 0;
  bool released = false;
  auto holder = [&](int* value) {
    ASSERT_TRUE(slot.set(value));
    std::unique_lock<std::mutex> lock(m);
    ++ready;
    cv.notify_all();
    cv.wait(lock, [&] { return released; });
  };
  std::thread a(holder, &two), b(holder, &forty);
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return ready == 2; });
  }
  ASSERT_TRUE(slot.set(&hundred));
  slot.release();
  EXPECT_EQ(gCleanedSum.load(), 142) << "both living threads' values and the caller's";
  {
    std::lock_guard<std::mutex> lock(m);
    released = true;
  }
  cv.notify_all();
  a.join();
  b.join();
  EXPECT_EQ(gCleanups.load(), 3) << "the threads' ends call the released clean-up no more";
}

}  // namespace
