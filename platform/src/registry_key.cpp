// The parts of RegistryKey that every system shares: ownership of the open key
// and the checking of key paths.
#include "registry_key_path.h"
#include "registry_state.h"

namespace platform {

RegistryKey::RegistryKey() noexcept = default;
RegistryKey::RegistryKey(RegistryKey&& other) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept = default;
RegistryKey::~RegistryKey() = default;

void RegistryKey::close() noexcept { state_.reset(); }

bool splitRegistryKeyPath(const std::string& subKey, std::vector<std::string>& levels) {
  levels.clear();
  if (subKey.empty()) return true;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = subKey.find('\\', start);
    std::string level = subKey.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (level.empty()) return false;
    levels.push_back(std::move(level));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace platform
