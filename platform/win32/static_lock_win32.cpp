// StaticLock on Windows: a slim reader/writer lock taken exclusively; SRWLOCK_INIT is zero.

#include <new>

#include "windows_support.h"
#include "system.h"

namespace platform {

static_assert(sizeof(SRWLOCK) <= StaticLock::kStorageSize, "the lock fits the storage");

namespace {
SRWLOCK* native(unsigned char* storage) { return std::launder(reinterpret_cast<SRWLOCK*>(storage)); }
}  // namespace

void system::lockStorage(unsigned char* storage) noexcept { AcquireSRWLockExclusive(native(storage)); }

void system::unlockStorage(unsigned char* storage) noexcept { ReleaseSRWLockExclusive(native(storage)); }

}  // namespace platform
