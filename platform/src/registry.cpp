// The parts of RegistryKey that every system shares: ownership of the open key,
// the checks before each operation, the size protocol of reading and key paths.
#include <cstdint>
#include <cstring>

#include "platform/fault_injection.h"
#include "system.h"
#include "registry_state.h"

namespace platform {
namespace {

// Splits "a\\b\\c" into its levels. An empty level (a doubled, leading or
// trailing backslash) makes the path invalid: false. An empty path has no levels.
bool splitRegistryKeyPath(const std::string& subKey, std::vector<std::string>& levels) {
  // For example, "a\\b" gives {"a", "b"}, while "a\\\\b", "\\a" and "a\\" give false.
  levels.clear();
  if (subKey.empty()) return true;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = subKey.find('\\', start);
    // When no further backslash follows, the rest of the string is taken as the last level.
    std::string level = subKey.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (level.empty()) return false;
    levels.push_back(std::move(level));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

RegistryKey::RegistryKey() noexcept = default;
RegistryKey::RegistryKey(RegistryKey&& other) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept = default;
RegistryKey::~RegistryKey() = default;

void RegistryKey::close() noexcept { state_.reset(); }

Win32Error RegistryKey::open(RegistryHive hive, const std::string& subKey, RegistryAccess access) {
  // Closing first means a failed open leaves the key closed rather than still on the key it held
  // before.
  close();
  if (Win32Error injected = injectedFault(FaultOperation::registryOpen)) return injected;
  std::vector<std::string> levels;
  if (!splitRegistryKeyPath(subKey, levels)) return kErrorBadPathname;
  // The system is given both the path text and its levels, and may use either. A null `created`
  // means open only, never create.
  return system::openRegistryKey(hive, subKey, levels, access, nullptr, state_);
}

Win32Error RegistryKey::create(RegistryHive hive, const std::string& subKey, RegistryAccess access,
                               bool* created) {
  close();
  // `*created` is cleared up front, so it reads false on every failure, including an injected
  // fault.
  if (created) *created = false;
  if (Win32Error injected = injectedFault(FaultOperation::registryOpen)) return injected;
  std::vector<std::string> levels;
  if (!splitRegistryKeyPath(subKey, levels)) return kErrorBadPathname;
  bool made = false;
  const Win32Error result = system::openRegistryKey(hive, subKey, levels, access, &made, state_);
  // `made` is copied out only on success.
  if (created && result == kErrorSuccess) *created = made;
  return result;
}

Win32Error RegistryKey::queryValue(const std::string& name, std::uint32_t* type, void* data,
                                   std::uint32_t* size) const {
  if (!isOpen()) return kErrorInvalidHandle;
  // A write-only key is refused before the injected fault is checked.
  if (state_->access == RegistryAccess::write) return kErrorAccessDenied;
  if (Win32Error injected = injectedFault(FaultOperation::registryRead)) return injected;
  // The size protocol: `data` without `size` is invalid, while `size` without `data` just asks for
  // the needed size.
  if (data && !size) return kErrorInvalidParameter;
  std::uint32_t storedType = 0;
  std::string bytes;
  if (Win32Error e = system::readRegistryValue(*state_, name, storedType, bytes)) return e;
  // A value too long for a 32-bit size is reported as invalid data.
  if (bytes.size() > UINT32_MAX) return kErrorInvalidData;
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  if (type) *type = storedType;
  if (data) {
    // When the buffer is too small, `*size` gets the needed count, the buffer is left untouched
    // and kErrorMoreData is returned; a 4-byte buffer for a 10-byte value gets `*size` = 10.
    if (*size < needed) {
      *size = needed;
      return kErrorMoreData;
    }
    // The copy is skipped for an empty value, so `data` is never written then.
    if (needed > 0) std::memcpy(data, bytes.data(), needed);
  }
  // On success `*size` holds the exact byte count, also when a larger buffer was given.
  if (size) *size = needed;
  return kErrorSuccess;
}

Win32Error RegistryKey::setValue(const std::string& name, std::uint32_t type, const void* data,
                                 std::uint32_t size) {
  if (!isOpen()) return kErrorInvalidHandle;
  // A read-only key refuses writes before the injected fault is checked.
  if (state_->access == RegistryAccess::read) return kErrorAccessDenied;
  if (Win32Error injected = injectedFault(FaultOperation::registryWrite)) return injected;
  // Size 0 with null data writes an empty value. Any other size needs data, whose bytes are copied
  // into a string before the system writes them.
  if (size > 0 && !data) return kErrorInvalidParameter;
  const std::string bytes = size > 0 ? std::string(static_cast<const char*>(data), size) : std::string();
  return system::writeRegistryValue(*state_, name, type, bytes);
}

}  // namespace platform
