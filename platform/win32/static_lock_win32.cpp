// StaticLock on Windows: a slim reader/writer lock taken exclusively; SRWLOCK_INIT is zero.

#include <new>

#include "windows_support.h"
#include "platform/static_lock.h"

namespace platform {

static_assert(sizeof(SRWLOCK) <= StaticLock::kStorageSize, "the lock fits the storage");

namespace {
SRWLOCK* native(unsigned char* storage) { return std::launder(reinterpret_cast<SRWLOCK*>(storage)); }
}  // namespace

void StaticLock::lock() noexcept { AcquireSRWLockExclusive(native(storage_)); }

void StaticLock::unlock() noexcept { ReleaseSRWLockExclusive(native(storage_)); }

}  // namespace platform
