// OrderedWorkers: every item's job runs once, the caller sees each result once
// waitFor has returned for it, and items that join a run go to one worker, in
// order, at most kLongestRun together.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "OrderedWorkers.h"

namespace {

using parcelkit::OrderedWorkers;

// Offers the items a few at a time, as a walk makes them ready, and takes
// every result back in order with a small window; counts the runs of each job.
std::vector<int> runItems(std::size_t items, unsigned workers, std::size_t window) {
  std::vector<int> runs(items, 0);
  OrderedWorkers pool(
      items, workers, window, [&](std::size_t item) { ++runs[item]; }, 0);
  EXPECT_GT(pool.threads(), 0u);
  std::size_t offered = 0;
  for (std::size_t item = 0; item < items; ++item) {
    // Three more at a time, as far as the window reaches.
    while (offered < items && offered < item + window) pool.offer(offered = std::min(items, offered + 3));
    pool.waitFor(item);
    // The job's writes are the caller's to read now.
    EXPECT_EQ(runs[item], 1) << item;
    pool.release(item);
  }
  pool.stop();
  return runs;
}

TEST(OrderedWorkersTest, EveryItemRunsOnceAndIsSeenInOrder) {
  for (unsigned workers : {1u, 2u, 4u}) {
    for (std::size_t window : {1u, 4u, 64u}) {
      const std::vector<int> runs = runItems(500, workers, window);
      for (std::size_t item = 0; item < runs.size(); ++item) {
        ASSERT_EQ(runs[item], 1) << workers << " workers, window " << window << ", item " << item;
      }
    }
  }
}

// While the caller's room for more is spent, no item starts whatever the
// window allows; once the caller makes room and releases an item, the rest run.
TEST(OrderedWorkersTest, NoItemStartsWhileThereIsNoRoomForMore) {
  constexpr std::size_t kItems = 40;
  std::atomic<std::size_t> started{0};
  std::atomic<std::size_t> room{5};
  OrderedWorkers pool(
      kItems, 3, kItems, [&](std::size_t) { ++started; }, OrderedWorkers::kAllOffered, nullptr,
      [&] { return started.load() < room.load(); });
  pool.waitFor(4);
  // Give the workers time to take more if the room let them. A worker may look
  // at the room before another's job has counted itself: at most one item
  // each beyond it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(started.load(), 5u);
  EXPECT_LE(started.load(), 5u + 2);
  room = kItems;
  for (std::size_t item = 0; item < kItems; ++item) {
    pool.waitFor(item);
    pool.release(item);
  }
  EXPECT_EQ(started.load(), kItems);
}

TEST(OrderedWorkersTest, ARunGoesToOneWorkerInOrder) {
  // Runs of 10 items, all offered at once: each run lies on one thread, in
  // order. Each job takes a moment, so that both workers keep taking items.
  constexpr std::size_t kItems = 400;
  std::vector<std::thread::id> thread(kItems);
  std::vector<std::size_t> order(kItems);
  std::atomic<std::size_t> sequence{0};
  OrderedWorkers pool(
      kItems, 2, kItems,
      [&](std::size_t item) {
        thread[item] = std::this_thread::get_id();
        order[item] = sequence++;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      },
      OrderedWorkers::kAllOffered, [](std::size_t item) { return item % 10 != 0; });
  pool.waitFor(kItems - 1);
  pool.stop();
  for (std::size_t item = 1; item < kItems; ++item) {
    if (item % 10 == 0) continue;
    EXPECT_EQ(thread[item], thread[item - 1]) << item;
    EXPECT_GT(order[item], order[item - 1]) << item;
  }
}

TEST(OrderedWorkersTest, ALongRunIsSharedOutInPiecesOfTheLongestRun) {
  // One run of 80 items. The first item's job waits until another thread has
  // run an item: only the cap on a run leaves that thread something to take,
  // and what it takes first is the item after the first piece.
  constexpr std::size_t kItems = 80;
  std::mutex lock;
  std::condition_variable ran;
  std::vector<std::pair<std::size_t, std::thread::id>> log;
  bool otherSeen = false;
  OrderedWorkers pool(
      kItems, 2, kItems,
      [&](std::size_t item) {
        std::unique_lock<std::mutex> guard(lock);
        const std::thread::id self = std::this_thread::get_id();
        log.emplace_back(item, self);
        ran.notify_all();
        if (item == 0) {
          otherSeen = ran.wait_for(guard, std::chrono::seconds(20), [&] {
            for (const auto& entry : log) {
              if (entry.second != self) return true;
            }
            return false;
          });
        }
      },
      OrderedWorkers::kAllOffered, [](std::size_t item) { return item != 0; });
  pool.waitFor(kItems - 1);
  pool.stop();
  ASSERT_TRUE(otherSeen) << "the other worker found nothing to take while the first held its run";
  std::thread::id first;
  for (const auto& entry : log) {
    if (entry.first == 0) first = entry.second;
  }
  std::size_t otherFirst = kItems;
  for (const auto& entry : log) {
    if (entry.second != first && otherFirst == kItems) otherFirst = entry.first;
  }
  EXPECT_EQ(otherFirst, OrderedWorkers::kLongestRun);
}

}  // namespace
