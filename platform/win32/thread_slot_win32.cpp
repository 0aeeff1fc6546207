// ThreadSlot on Windows: a fiber-local slot, whose callback runs at thread end with the value.
// (Thread-local objects cannot serve: mingw releases their storage before their destructors run.)

#include <type_traits>

#include "windows_support.h"
#include "system.h"

namespace platform {

static_assert(sizeof(DWORD) == sizeof(std::uint32_t), "the index fits");
// The system calls the clean-up as it is, so it must be exactly the system's callback type
// (a cdecl function called as stdcall corrupts the caller's stack on 32-bit Windows).
static_assert(std::is_same<ThreadSlot::Cleanup, PFLS_CALLBACK_FUNCTION>::value,
              "the clean-up has the fiber-local storage callback's type and calling convention");

bool system::createThreadKey(ThreadSlot::Cleanup cleanup, std::uint32_t& key) noexcept {
  const DWORD index = FlsAlloc(cleanup);
  if (index == FLS_OUT_OF_INDEXES) return false;
  key = index;
  return true;
}

void* system::threadKeyValue(std::uint32_t key) noexcept { return FlsGetValue(key); }

bool system::setThreadKeyValue(std::uint32_t key, void* value) noexcept {
  return FlsSetValue(key, value) != 0;
}

// FlsFree calls the clean-up for every thread's value that is not null.
void system::deleteThreadKey(std::uint32_t key) noexcept { FlsFree(key); }

}  // namespace platform
