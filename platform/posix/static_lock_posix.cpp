// StaticLock on POSIX: a default pthread mutex, whose initializer is all zero bits here, so the
// zeroed storage already holds an unlocked mutex (checked by the platform tests).
#include <pthread.h>

#include <new>

#include "system.h"

namespace platform {

static_assert(sizeof(pthread_mutex_t) <= StaticLock::kStorageSize, "the mutex fits the storage");
static_assert(alignof(pthread_mutex_t) <= 8, "the storage is aligned for the mutex");

namespace {
pthread_mutex_t* native(unsigned char* storage) {
  return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}
}  // namespace

void system::lockStorage(unsigned char* storage) noexcept { pthread_mutex_lock(native(storage)); }

void system::unlockStorage(unsigned char* storage) noexcept { pthread_mutex_unlock(native(storage)); }

}  // namespace platform
