/*
 * Locks and unlocks StaticLock through the system, working on the lock's own storage bytes.
 */
#include "platform/static_lock.h"

#include "system.h"

namespace platform {

void StaticLock::lock() noexcept { system::lockStorage(storage_); }

void StaticLock::unlock() noexcept { system::unlockStorage(storage_); }

}  // namespace platform
