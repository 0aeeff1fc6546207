// What an open service manager and an open service hold on Windows: the system's handles.
#pragma once

#include "windows_support.h"

#include <string>

#include "platform/service_manager.h"

namespace platform {

struct ServiceManager::State {
  SC_HANDLE handle = nullptr;
};

struct Service::State {
  SC_HANDLE handle = nullptr;
  std::string name;
};

}  // namespace platform
