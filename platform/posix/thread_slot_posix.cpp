// ThreadSlot on POSIX: a pthread key, whose destructor runs at thread end with the value.
#include <pthread.h>

#include "system.h"

namespace platform {

static_assert(sizeof(pthread_key_t) <= sizeof(std::uint32_t), "the key fits");

bool system::createThreadKey(ThreadSlot::Cleanup cleanup, std::uint32_t& key) noexcept {
  pthread_key_t made;
  if (pthread_key_create(&made, cleanup) != 0) return false;
  key = static_cast<std::uint32_t>(made);
  return true;
}

void* system::threadKeyValue(std::uint32_t key) noexcept {
  return pthread_getspecific(static_cast<pthread_key_t>(key));
}

bool system::setThreadKeyValue(std::uint32_t key, void* value) noexcept {
  return pthread_setspecific(static_cast<pthread_key_t>(key), value) == 0;
}

void system::deleteThreadKey(std::uint32_t key) noexcept {
  pthread_key_delete(static_cast<pthread_key_t>(key));
}

}  // namespace platform
