// ThreadSlot: the system's slot made once, on first use, under the slot's own lock; the
// system keeps each thread's value and calls the clean-up at thread end.
#include "platform/thread_slot.h"

#include <mutex>

#include "system.h"

namespace platform {

bool ThreadSlot::make() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (made_.load(std::memory_order_relaxed)) return true;
  if (!system::createThreadKey(cleanup_, key_)) return false;
  made_.store(true, std::memory_order_release);
  return true;
}

void* ThreadSlot::get() noexcept {
  if (!made_.load(std::memory_order_acquire)) return nullptr;
  return system::threadKeyValue(key_);
}

bool ThreadSlot::set(void* value) noexcept {
  if (!made_.load(std::memory_order_acquire) && !make()) return false;
  return system::setThreadKeyValue(key_, value);
}

void ThreadSlot::release() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (!made_.load(std::memory_order_relaxed)) return;
  made_.store(false, std::memory_order_release);
  system::deleteThreadKey(key_);
}

}  // namespace platform
