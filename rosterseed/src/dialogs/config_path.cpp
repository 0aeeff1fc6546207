/*
 * Reads and stores the configuration file's path in the registry. Each call loads the key and
 * value names from the string table, so both functions use the same names.
 */
#include "dialogs/config_path.h"

#include <cstring>
#include <memory>

#include "dialogs/resource.h"
#include "platform/registry.h"

using platform::RegistryAccess;
using platform::RegistryHive;
using platform::RegistryKey;

bool ReadConfigPath(CString& path) {
  CString keyName, valueName;
  keyName.LoadString(IDS_AGENT_KEY);
  valueName.LoadString(IDS_CONFIG_PATH_VALUE);
  RegistryKey key;
  if (key.open(RegistryHive::localMachine, keyName, RegistryAccess::read)) return false;
  std::uint32_t size = 0;
  // A first query with no buffer only learns the value's size in bytes; the second fills a buffer
  // of exactly that size.
  if (key.queryValue(valueName, nullptr, nullptr, &size)) return false;
  std::unique_ptr<char[]> buffer(new char[size]);
  if (key.queryValue(valueName, nullptr, buffer.get(), &size)) return false;
  // At most `size` bytes: the stored value need not end in NUL.
  const char* end = static_cast<const char*>(std::memchr(buffer.get(), '\0', size));
  path = CString(std::string(buffer.get(), end ? static_cast<std::size_t>(end - buffer.get()) : size));
  return true;
}

bool StoreConfigPath(const CString& path) {
  CString keyName, valueName;
  keyName.LoadString(IDS_AGENT_KEY);
  valueName.LoadString(IDS_CONFIG_PATH_VALUE);
  RegistryKey key;
  if (key.create(RegistryHive::localMachine, keyName, RegistryAccess::write)) return false;
  // The length counts the terminating NUL: a path of 10 characters is stored as 11 bytes.
  return key.setValue(valueName, platform::kRegSz, path.c_str(),
                      static_cast<std::uint32_t>(path.size() + 1)) == platform::kErrorSuccess;
}
