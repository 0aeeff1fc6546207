// What an open service manager and an open service hold on POSIX.
#pragma once

#include <cstdint>
#include <string>

#include "platform/service_manager.h"

namespace platform {

// An open manager: the unit folder, held open so every name resolves inside it.
struct ServiceManager::State {
  int dirFd = -1;
  std::uint32_t access = 0;
  std::string directory;  // absolute
};

// An open service: its unit's name without the suffix.
struct Service::State {
  std::string name;
};

}  // namespace platform
