// An open key of the Windows registry.
#pragma once

#include "windows_support.h"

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
