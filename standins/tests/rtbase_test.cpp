/*
 * Tests two rtbase pieces. The first is atomic increment and decrement of a plain int shared by
 * four threads. The second is error-text lookup by table name and code, which gives null before
 * the table's init function has run, and null for an unknown code or a null name.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rtbase/rtb_atomic.h"
#include "rtbase/rtb_error_tables.h"

namespace {

TEST(RtbaseTest, DecrementReportsZeroExactlyOnceAcrossThreads) {
  int counter = 0;
  constexpr int kThreads = 4, kEach = 10000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) rtb_si_atomic_increment(&counter);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, kThreads * kEach);
  std::atomic<int> zeros{0};
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // The test treats the returned value as the count after decrementing, so only the last of
        // the 40000 decrements sees 0 and exactly one thread counts it.
        if (rtb_si_atomic_decrement(&counter) == 0) ++zeros;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(zeros, 1);
}

TEST(RtbaseTest, TablesReadOnlyOnceSetUp) {
  // Nothing in this program loads a library that sets them up.
  EXPECT_EQ(rtb_error_text("DNS", 1), nullptr);
  _rtb_DNS_error_table_init();
  EXPECT_STREQ(rtb_error_text("DNS", 1), "host not found");
  EXPECT_EQ(rtb_error_text("DNS", 99), nullptr);
  EXPECT_EQ(rtb_error_text(nullptr, 1), nullptr);
}

}  // namespace
