// A pointer of each thread's own whose clean-up runs when the thread ends.
//
// The clean-up receives the pointer the ending thread held (it is not called for null), from
// memory the slot does not share with the thread's other thread-local objects, so it may run
// after those are gone. A slot with static storage is constant-initialised; the system's slot
// behind it is made on first use.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/static_lock.h"

namespace platform {

class ThreadSlot {
 public:
  using Cleanup = void (*)(void* value);

  constexpr explicit ThreadSlot(Cleanup cleanup) noexcept : cleanup_(cleanup) {}
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  // The calling thread's pointer; null until it sets one (and once its clean-up ran).
  void* get() noexcept;
  // Sets the calling thread's pointer; false when the system has no slot to give.
  bool set(void* value) noexcept;

 private:
  bool make() noexcept;

  Cleanup cleanup_;
  StaticLock lock_;
  std::atomic<bool> made_{false};
  std::uint32_t key_ = 0;
};

}  // namespace platform
