// The service manager on Windows: the system's service control manager.
//
// The configuration goes to CreateServiceW as given, with no load-order group, tag,
// dependencies, account or password (the local system account), and the system's
// own error numbers come back: 1073 when the name is taken, 5 without the right to
// create, 123 or 87 for what the system cannot register.
#include <string>

#include "platform/service_manager.h"
#include "service_manager_state.h"
#include "system.h"

namespace platform {
namespace {

// The command line the system runs for the service. A path with blanks would be read
// as a program named by its first word ("C:\Program" for "C:\Program Files\..."), so
// such a path goes in quotes; any other path is registered exactly as given.
std::wstring commandLineFor(const std::string& binaryPath) {
  const std::wstring path = widen(binaryPath);
  const bool hasBlank = path.find_first_of(L" \t") != std::wstring::npos;
  if (!hasBlank || path.front() == L'"') return path;
  return L"\"" + path + L"\"";
}

}  // namespace

Win32Error system::closeService(Service::State& service) {
  return CloseServiceHandle(service.handle) ? kErrorSuccess : systemError();
}

Win32Error system::openServiceManager(std::uint32_t desiredAccess,
                                      std::unique_ptr<ServiceManager::State>& state) {
  SC_HANDLE handle = OpenSCManagerW(nullptr, nullptr, desiredAccess);
  if (handle == nullptr) return systemError();
  state = std::make_unique<ServiceManager::State>();
  state->handle = handle;
  return kErrorSuccess;
}

Win32Error system::createService(ServiceManager::State& manager, const ServiceConfig& config,
                                 std::unique_ptr<Service::State>& service) {
  if (config.serviceName.empty() || config.binaryPath.empty()) return kErrorInvalidName;
  const std::wstring name = widen(config.serviceName);
  // Named in full, so every reader of the record sees the same display name.
  const std::wstring displayName = config.displayName.empty() ? name : widen(config.displayName);
  const std::wstring commandLine = commandLineFor(config.binaryPath);
  SC_HANDLE handle = CreateServiceW(manager.handle, name.c_str(), displayName.c_str(), config.desiredAccess,
                                    config.serviceType, config.startType, config.errorControl,
                                    commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (handle == nullptr) return systemError();
  service = std::make_unique<Service::State>();
  service->handle = handle;
  service->name = config.serviceName;
  return kErrorSuccess;
}

Win32Error system::closeServiceManager(ServiceManager::State& manager) {
  return CloseServiceHandle(manager.handle) ? kErrorSuccess : systemError();
}

}  // namespace platform
