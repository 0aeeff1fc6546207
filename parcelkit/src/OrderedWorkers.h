// Runs one job per item on worker threads while the calling thread takes the
// results in item order: a worker takes the next item only while it lies
// fewer than `window` items ahead of the one the caller is at, so at most
// `window` results wait at any time, and the bookkeeping is as small as the
// window however many items there are. Everything a job wrote is visible to
// the caller once waitFor has returned for its item; what the caller wrote
// before offering an item is visible to its job.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace parcelkit {

class OrderedWorkers {
 public:
  // Must not throw; a job that does anyway counts as done with whatever it wrote.
  using Job = std::function<void(std::size_t item)>;
  // Whether an offered item belongs with the item before it (a run): a worker
  // that takes an item takes the offered items of its run with it, up to
  // kLongestRun, and does them in order. Called with the workers' lock held,
  // only for items already offered.
  using JoinsRun = std::function<bool(std::size_t item)>;
  static constexpr std::size_t kLongestRun = 32;
  // Whether a new item may start as far as the caller's resources go, besides
  // the window (for example, how many finished results hold a file). Called
  // with the workers' lock held; the caller calls release() or offer() after
  // anything that may turn it true, so that waiting workers look again. It
  // must be true whenever no item after the one the caller waits for has
  // started, or the caller would wait for ever.
  using RoomForMore = std::function<bool()>;

  static constexpr std::size_t kAllOffered = static_cast<std::size_t>(-1);

  // Starts up to `workers` threads; fewer when the system gives fewer. Only
  // the first `offered` items may start until offer() lets more.
  OrderedWorkers(std::size_t items, unsigned workers, std::size_t window, Job job,
                 std::size_t offered = kAllOffered, JoinsRun joinsRun = nullptr,
                 RoomForMore roomForMore = nullptr);
  // Takes no new items, then waits for the jobs under way.
  ~OrderedWorkers();
  OrderedWorkers(const OrderedWorkers&) = delete;
  OrderedWorkers& operator=(const OrderedWorkers&) = delete;

  // How many threads run; 0 when none could be started.
  std::size_t threads() const { return threads_.size(); }
  // Lets the items before `count` start (the caller has them ready).
  void offer(std::size_t count);
  // Waits until the jobs of `item` and of every item before it have finished.
  void waitFor(std::size_t item);
  // The caller is done with `item`: the next item beyond the window may start.
  void release(std::size_t item);
  // Takes no new items and waits for the jobs under way.
  void stop();

 private:
  void work();
  // Whether a waiting worker could take the next item.
  bool workReady() const;
  // Whether the next item may start now (offered, inside the window, room for more).
  bool mayStart() const;

  static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);

  std::size_t items_;
  std::size_t window_;
  Job job_;
  JoinsRun joinsRun_;
  RoomForMore roomForMore_;
  std::mutex mutex_;
  // Workers and the caller wait apart, and each side is woken only when it
  // waits and what it waits for has come: a wake-up costs both cores time.
  std::condition_variable workAdded_;   // workers wait here
  std::condition_variable itemsDone_;   // the caller waits here
  unsigned idle_ = 0;                   // workers waiting
  std::size_t awaited_ = kNobody;       // the item the caller waits for
  std::vector<char> done_;   // per item of the window, at item % window
  std::size_t next_ = 0;     // the next item to hand out
  std::size_t doneThrough_ = 0;  // every item before this one has finished
  std::size_t offered_;      // items before this one may start
  std::size_t released_ = 0; // items the caller is done with
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace parcelkit
