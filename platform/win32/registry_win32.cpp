// The registry on Windows: the system's own, through the wide API. String values
// are UTF-8 on this side and UTF-16 in the registry, so that other tools (regedit,
// reg query) read what the suite wrote.
#include <cstring>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "system.h"
#include "registry_state.h"

namespace platform {
namespace {

HKEY hiveKey(RegistryHive hive) {
  switch (hive) {
    case RegistryHive::localMachine: return HKEY_LOCAL_MACHINE;
  }
  return HKEY_LOCAL_MACHINE;
}

REGSAM rightsFor(RegistryAccess access) {
  switch (access) {
    case RegistryAccess::read: return KEY_READ;
    case RegistryAccess::write: return KEY_WRITE;
    case RegistryAccess::readWrite: return KEY_READ | KEY_WRITE;
  }
  return KEY_READ;
}

bool holdsText(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The value's bytes as the system keeps them; the buffer grows while the value does.
Win32Error readStored(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& bytes) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    bytes.resize(size);
    DWORD got = size;
    status =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.empty() ? nullptr : bytes.data(), &got);
    if (status == ERROR_SUCCESS) {
      bytes.resize(got);
      return kErrorSuccess;
    }
    size = got;
  }
  return static_cast<Win32Error>(status);
}

}  // namespace

Win32Error system::openRegistryKey(RegistryHive hive, const std::string& subKey,
                                   const std::vector<std::string>& /*levels*/, RegistryAccess access,
                                   bool* created, std::unique_ptr<RegistryKey::State>& state) {
  HKEY key = nullptr;
  LSTATUS status;
  if (created) {
    DWORD disposition = 0;
    status = RegCreateKeyExW(hiveKey(hive), widen(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             rightsFor(access), nullptr, &key, &disposition);
    *created = status == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
  } else {
    status = RegOpenKeyExW(hiveKey(hive), widen(subKey).c_str(), 0, rightsFor(access), &key);
  }
  if (status != ERROR_SUCCESS) return static_cast<Win32Error>(status);
  state.reset(new RegistryKey::State(key, access));
  return kErrorSuccess;
}

Win32Error system::readRegistryValue(const RegistryKey::State& key, const std::string& name,
                                     std::uint32_t& type, std::string& bytes) {
  DWORD storedType = REG_NONE;
  std::vector<BYTE> stored;
  if (Win32Error e = readStored(key.key, widen(name), storedType, stored)) return e;
  type = storedType;
  if (holdsText(storedType)) {
    // A string written by another program may have an odd byte at its end; it
    // cannot be part of a UTF-16 character and is left out.
    std::wstring wide(stored.size() / 2, L'\0');
    if (!wide.empty()) std::memcpy(&wide[0], stored.data(), wide.size() * 2);
    bytes = narrow(wide);
  } else {
    bytes.assign(stored.begin(), stored.end());
  }
  return kErrorSuccess;
}

Win32Error system::writeRegistryValue(const RegistryKey::State& key, const std::string& name,
                                      std::uint32_t type, const std::string& bytes) {
  const BYTE* stored = reinterpret_cast<const BYTE*>(bytes.data());
  auto storedSize = static_cast<DWORD>(bytes.size());
  std::wstring wide;
  if (holdsText(type)) {
    if (!widenExact(bytes, wide)) return kErrorNoUnicodeTranslation;
    storedSize = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
    // The system adds a terminating NUL to a string that lacks one when a NUL
    // follows it in memory, as the wide string's own does; a character that is
    // not NUL after the end keeps the value exactly as long as it was written.
    wide.push_back(L'x');
    stored = reinterpret_cast<const BYTE*>(wide.data());
  }
  return static_cast<Win32Error>(RegSetValueExW(key.key, widen(name).c_str(), 0, type, stored, storedSize));
}

}  // namespace platform
