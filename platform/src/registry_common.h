// What every system's registry half shares with the portable one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace platform {

// Splits "a\\b\\c" into its levels. An empty level (a doubled, leading or
// trailing backslash) makes the path invalid: false. An empty path has no levels.
bool splitRegistryKeyPath(const std::string& subKey, std::vector<std::string>& levels);

// Each system's half: opening the key `subKey` (split into `levels`, already checked),
// or with `created` given, creating it and the missing levels above it first, and
// telling whether the key itself was new. On success `state` holds the open key.
Win32Error openRegistryKey(RegistryHive hive, const std::string& subKey,
                           const std::vector<std::string>& levels, RegistryAccess access, bool* created,
                           std::unique_ptr<RegistryKey::State>& state);

// Each system's half: a value's type and exact bytes, or a missing value
// (kErrorFileNotFound); writing one whole. The caller has checked the key's access.
Win32Error readRegistryValue(const RegistryKey::State& key, const std::string& name, std::uint32_t& type,
                             std::string& bytes);
Win32Error writeRegistryValue(const RegistryKey::State& key, const std::string& name, std::uint32_t type,
                              const std::string& bytes);

}  // namespace platform
