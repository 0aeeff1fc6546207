// Reading a whole registry value in the tests: the size first, then the bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace platform_test {

inline platform::Win32Error readTwice(const platform::RegistryKey& key, const std::string& name,
                                      std::uint32_t& type, std::string& data) {
  std::uint32_t size = 0;
  if (platform::Win32Error e = key.queryValue(name, nullptr, nullptr, &size)) return e;
  data.assign(size, '\0');
  if (platform::Win32Error e = key.queryValue(name, &type, size ? &data[0] : nullptr, &size)) return e;
  data.resize(size);
  return platform::kErrorSuccess;
}

}  // namespace platform_test
