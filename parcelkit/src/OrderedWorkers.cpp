/*
 * Each thread the constructor starts runs work(). Under mutex_, work() claims the next item, or a
 * run of joined items, then runs their jobs without the lock and marks each one done. Marking
 * moves doneThrough_ past every finished item in a row, and wakes the caller only once the item it
 * waits for is passed. offer() and release() raise offered_ and released_, the bounds that hold
 * workers back, and wake idle workers. stop() sets stopping_, wakes both sides and joins.
 */
#include "OrderedWorkers.h"

#include <system_error>

namespace parcelkit {

OrderedWorkers::OrderedWorkers(std::size_t items, unsigned workers, std::size_t window, Job job,
                               std::size_t offered, JoinsRun joinsRun, RoomForMore roomForMore)
    : items_(items),
      window_(window == 0 ? 1 : window),
      job_(std::move(job)),
      joinsRun_(std::move(joinsRun)),
      roomForMore_(std::move(roomForMore)),
      done_(window_, 0),
      offered_(offered) {
  for (unsigned i = 0; i < workers && i < items; ++i) {
    try {
      threads_.emplace_back(&OrderedWorkers::work, this);
    } catch (const std::system_error&) {
      break;  // the threads made so far do the work
    }
  }
}

OrderedWorkers::~OrderedWorkers() { stop(); }

void OrderedWorkers::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workAdded_.notify_all();
  itemsDone_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

bool OrderedWorkers::mayStart() const {
  return next_ < items_ && next_ < released_ + window_ && next_ < offered_ &&
         (!roomForMore_ || roomForMore_());
}

bool OrderedWorkers::workReady() const { return stopping_ || next_ >= items_ || mayStart(); }

void OrderedWorkers::offer(std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t before = offered_;
  offered_ = count;
  // With no waiting worker, or nothing a worker could take, a notify would wake no one usefully.
  // More than one newly offered item wakes every idle worker, since each may take one; a single
  // item wakes just one.
  if (idle_ == 0 || !workReady()) return;
  if (count > before + 1) {
    workAdded_.notify_all();
  } else {
    workAdded_.notify_one();
  }
}

void OrderedWorkers::waitFor(std::size_t item) {
  std::unique_lock<std::mutex> lock(mutex_);
  awaited_ = item;
  // Reading doneThrough_ under the lock also makes the jobs' writes visible to the caller here.
  itemsDone_.wait(lock, [&] { return doneThrough_ > item; });
  awaited_ = kNobody;
}

void OrderedWorkers::release(std::size_t item) {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = item + 1;
  if (idle_ > 0 && workReady()) workAdded_.notify_one();
}

void OrderedWorkers::work() {
  for (;;) {
    std::size_t first, end;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!workReady()) {
        ++idle_;
        workAdded_.wait(lock, [&] { return workReady(); });
        --idle_;
      }
      // Past this return, mayStart held, so at least the first item is claimed before any joined
      // ones.
      if (stopping_ || next_ >= items_) return;
      first = next_;
      do {
        done_[next_ % window_] = 0;
        ++next_;
      } while (joinsRun_ && next_ - first < kLongestRun && mayStart() && joinsRun_(next_));
      end = next_;
    }
    for (std::size_t item = first; item < end; ++item) {
      try {
        job_(item);
      } catch (...) {
      }
      std::lock_guard<std::mutex> lock(mutex_);
      done_[item % window_] = 1;
      // A slot is reused only once the caller released its item, which it does
      // only past doneThrough_: the flags from doneThrough_ to next_ are current.
      while (doneThrough_ < next_ && done_[doneThrough_ % window_] != 0) ++doneThrough_;
      if (awaited_ != kNobody && doneThrough_ > awaited_) itemsDone_.notify_one();
    }
  }
}

}  // namespace parcelkit
