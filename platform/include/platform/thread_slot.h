// A pointer of each thread's own whose clean-up runs when the thread ends.
//
// The clean-up receives the pointer the ending thread held (it is not called for null), from
// memory the slot does not share with the thread's other thread-local objects, so it may run
// after those are gone. A slot with static storage is constant-initialised; the system's slot
// behind it is made on first use.
//
// The system calls the clean-up itself, so it has the system's calling convention for such
// callbacks (stdcall for 32-bit Windows' fiber-local storage): declare it
// `void PLATFORM_THREAD_SLOT_CLEANUP name(void* value)`.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/static_lock.h"

#if defined(_WIN32) && defined(__i386__)
#define PLATFORM_THREAD_SLOT_CLEANUP __attribute__((stdcall))
#else
#define PLATFORM_THREAD_SLOT_CLEANUP
#endif

namespace platform {

class ThreadSlot {
 public:
  using Cleanup = void(PLATFORM_THREAD_SLOT_CLEANUP*)(void* value);

  constexpr explicit ThreadSlot(Cleanup cleanup) noexcept : cleanup_(cleanup) {}
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  // The calling thread's pointer; null until it sets one (and once its clean-up ran).
  void* get() noexcept;
  // Sets the calling thread's pointer; false when the system has no slot to give.
  bool set(void* value) noexcept;
  // Gives the system's slot back, as a library must before it is unloaded, since the clean-up
  // is its code: no thread's end calls the clean-up afterwards, and get() answers null until a
  // later set() makes a new slot. On Windows every pointer that threads still hold is handed to
  // the clean-up here, on the calling thread; on POSIX they are left to their owners.
  void release() noexcept;

 private:
  bool make() noexcept;

  Cleanup cleanup_;
  StaticLock lock_;
  std::atomic<bool> made_{false};
  std::uint32_t key_ = 0;
};

}  // namespace platform
