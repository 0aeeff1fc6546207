// The service manager on Windows: the system's service control manager.
//
// The configuration goes to CreateServiceW as given, with no load-order group, tag,
// dependencies, account or password (the local system account), and the system's
// own error numbers come back: 1073 when the name is taken, 5 without the right to
// create, 123 or 87 for what the system cannot register.
#include <string>

#include "platform/fault_injection.h"
#include "platform/service_manager.h"
#include "service_manager_state.h"
#include "wide_text.h"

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

Win32Error Service::close() {
  Win32Error result = kErrorSuccess;
  if (state_ && !CloseServiceHandle(state_->handle)) result = systemError();
  state_.reset();
  return result;
}

Win32Error ServiceManager::open(std::uint32_t desiredAccess) {
  close();
  if (Win32Error injected = injectedFault(FaultOperation::serviceManagerOpen)) return injected;
  SC_HANDLE handle = OpenSCManagerW(nullptr, nullptr, desiredAccess);
  if (handle == nullptr) return systemError();
  state_ = std::make_unique<State>();
  state_->handle = handle;
  return kErrorSuccess;
}

Win32Error ServiceManager::createService(const ServiceConfig& config, Service& service) {
  service.close();
  if (!isOpen()) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::serviceCreate)) return injected;
  if (config.serviceName.empty() || config.binaryPath.empty()) return kErrorInvalidName;
  const std::wstring name = widen(config.serviceName);
  // Named in full, so every reader of the record sees the same display name.
  const std::wstring displayName = config.displayName.empty() ? name : widen(config.displayName);
  const std::wstring commandLine = commandLineFor(config.binaryPath);
  SC_HANDLE handle = CreateServiceW(state_->handle, name.c_str(), displayName.c_str(), config.desiredAccess,
                                    config.serviceType, config.startType, config.errorControl,
                                    commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (handle == nullptr) return systemError();
  service.state_ = std::make_unique<Service::State>();
  service.state_->handle = handle;
  service.state_->name = config.serviceName;
  return kErrorSuccess;
}

Win32Error ServiceManager::close() {
  Win32Error result = kErrorSuccess;
  if (state_ && !CloseServiceHandle(state_->handle)) result = systemError();
  state_.reset();
  return result;
}

}  // namespace platform
