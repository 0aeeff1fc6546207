// StaticLock: zeroed storage is an unlocked lock, and it excludes.
#include "platform/static_lock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

platform::StaticLock gLock;  // constant-initialised: usable from any static constructor
long gCounter = 0;

TEST(StaticLock, ExcludesOtherThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard<platform::StaticLock> hold(gLock);
        gCounter = gCounter + 1;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(gCounter, 80000);
}

TEST(StaticLock, IsConstantInitialised) {
  static constexpr platform::StaticLock kProbe;  // compiles only with a constexpr constructor
  (void)kProbe;
  platform::StaticLock local;
  local.lock();
  local.unlock();
  local.lock();  // lockable again after an unlock
  local.unlock();
}

}  // namespace
