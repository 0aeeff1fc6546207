#include "OrderedWorkers.h"

#include <system_error>

namespace parcelkit {

OrderedWorkers::OrderedWorkers(std::size_t items, unsigned workers, std::size_t window, Job job,
                               std::size_t offered)
    : items_(items), window_(window == 0 ? 1 : window), job_(std::move(job)), done_(window_, 0), offered_(offered) {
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
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void OrderedWorkers::offer(std::size_t count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    offered_ = count;
  }
  changed_.notify_all();
}

void OrderedWorkers::waitFor(std::size_t item) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The slot is the item's once the item is handed out: the one before it in
  // that slot was released before this item could start.
  changed_.wait(lock, [&] { return next_ > item && done_[item % window_] != 0; });
}

void OrderedWorkers::release(std::size_t item) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = item + 1;
  }
  changed_.notify_all();
}

void OrderedWorkers::work() {
  for (;;) {
    std::size_t item;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return stopping_ || next_ >= items_ || (next_ < released_ + window_ && next_ < offered_);
      });
      if (stopping_ || next_ >= items_) return;
      item = next_++;
      done_[item % window_] = 0;
    }
    try {
      job_(item);
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[item % window_] = 1;
    }
    changed_.notify_all();
  }
}

}  // namespace parcelkit
