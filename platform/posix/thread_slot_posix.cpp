// ThreadSlot on POSIX: a pthread key, whose destructor runs at thread end with the value.
#include <pthread.h>

#include <mutex>

#include "platform/thread_slot.h"

namespace platform {

static_assert(sizeof(pthread_key_t) <= sizeof(std::uint32_t), "the key fits");

bool ThreadSlot::make() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (made_.load(std::memory_order_relaxed)) return true;
  pthread_key_t key;
  if (pthread_key_create(&key, cleanup_) != 0) return false;
  key_ = static_cast<std::uint32_t>(key);
  made_.store(true, std::memory_order_release);
  return true;
}

void* ThreadSlot::get() noexcept {
  if (!made_.load(std::memory_order_acquire)) return nullptr;
  return pthread_getspecific(static_cast<pthread_key_t>(key_));
}

bool ThreadSlot::set(void* value) noexcept {
  if (!made_.load(std::memory_order_acquire) && !make()) return false;
  return pthread_setspecific(static_cast<pthread_key_t>(key_), value) == 0;
}

void ThreadSlot::release() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (!made_.load(std::memory_order_relaxed)) return;
  made_.store(false, std::memory_order_release);
  pthread_key_delete(static_cast<pthread_key_t>(key_));
}

}  // namespace platform
