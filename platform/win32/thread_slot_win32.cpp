// ThreadSlot on Windows: a fiber-local slot, whose callback runs at thread end with the value.
// (Thread-local objects cannot serve: mingw releases their storage before their destructors run.)

#include <mutex>
#include <type_traits>

#include "windows_support.h"
#include "platform/thread_slot.h"

namespace platform {

static_assert(sizeof(DWORD) == sizeof(std::uint32_t), "the index fits");
// The system calls the clean-up as it is, so it must be exactly the system's callback type
// (a cdecl function called as stdcall corrupts the caller's stack on 32-bit Windows).
static_assert(std::is_same<ThreadSlot::Cleanup, PFLS_CALLBACK_FUNCTION>::value,
              "the clean-up has the fiber-local storage callback's type and calling convention");

bool ThreadSlot::make() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (made_.load(std::memory_order_relaxed)) return true;
  const DWORD index = FlsAlloc(cleanup_);
  if (index == FLS_OUT_OF_INDEXES) return false;
  key_ = index;
  made_.store(true, std::memory_order_release);
  return true;
}

void* ThreadSlot::get() noexcept {
  if (!made_.load(std::memory_order_acquire)) return nullptr;
  return FlsGetValue(key_);
}

bool ThreadSlot::set(void* value) noexcept {
  if (!made_.load(std::memory_order_acquire) && !make()) return false;
  return FlsSetValue(key_, value) != 0;
}

// FlsFree calls the clean-up for every thread's value that is not null.
void ThreadSlot::release() noexcept {
  std::lock_guard<StaticLock> hold(lock_);
  if (!made_.load(std::memory_order_relaxed)) return;
  made_.store(false, std::memory_order_release);
  FlsFree(key_);
}

}  // namespace platform
