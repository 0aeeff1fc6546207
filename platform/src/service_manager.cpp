// The service manager's portable half: ownership of the handles and the checks and
// fault of each operation; opening, registering and closing are the system's.
#include "platform/service_manager.h"

#include "platform/fault_injection.h"
#include "service_manager_state.h"
#include "system.h"

namespace platform {

Service::Service() noexcept = default;
Service::Service(Service&& other) noexcept = default;

// This service is closed through the system before it takes the other's state. Moving the
// unique_ptr leaves `other` empty, so its destructor closes nothing.
Service& Service::operator=(Service&& other) noexcept {
  if (this != &other) {
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

// The destructor discards close's result; callers who need it call close themselves.
Service::~Service() { close(); }

const std::string& Service::name() const noexcept {
  // A closed service's name is an empty string, returned by reference to a static so the reference
  // stays valid.
  static const std::string kNone;
  return state_ ? state_->name : kNone;
}

Win32Error Service::close() {
  // The state is dropped even when the system's close fails, so a handle is never closed twice;
  // the failure is still returned.
  const Win32Error result = state_ ? system::closeService(*state_) : kErrorSuccess;
  state_.reset();
  return result;
}

ServiceManager::ServiceManager() noexcept = default;
ServiceManager::ServiceManager(ServiceManager&& other) noexcept = default;

ServiceManager& ServiceManager::operator=(ServiceManager&& other) noexcept {
  if (this != &other) {
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

ServiceManager::~ServiceManager() { close(); }

Win32Error ServiceManager::open(std::uint32_t desiredAccess) {
  close();
  if (Win32Error injected = injectedFault(FaultOperation::serviceManagerOpen)) return injected;
  return system::openServiceManager(desiredAccess, state_);
}

Win32Error ServiceManager::createService(const ServiceConfig& config, Service& service) {
  // The target service is closed first, so it ends closed on any failure.
  service.close();
  // The handle is checked before the injected fault, unlike in open.
  if (!isOpen()) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::serviceCreate)) return injected;
  return system::createService(*state_, config, service.state_);
}

Win32Error ServiceManager::close() {
  // As in Service::close, the state is dropped whatever the system returns.
  const Win32Error result = state_ ? system::closeServiceManager(*state_) : kErrorSuccess;
  state_.reset();
  return result;
}

}  // namespace platform
