// An open key of the Windows registry.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/registry.h"

namespace platform {

struct RegistryKey::State {
  State(HKEY k, RegistryAccess a) noexcept : key(k), access(a) {}
  ~State() { RegCloseKey(key); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  HKEY key;
  RegistryAccess access;
};

}  // namespace platform
