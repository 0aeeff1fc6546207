// What the service manager's handles share on every system: ownership, and closing
// when they go. Opening, creating and closing are each system's own.
#include "service_manager_state.h"

namespace platform {

Service::Service() noexcept = default;
Service::Service(Service&& other) noexcept = default;

Service& Service::operator=(Service&& other) noexcept {
  if (this != &other) {
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

Service::~Service() { close(); }

const std::string& Service::name() const noexcept {
  static const std::string kNone;
  return state_ ? state_->name : kNone;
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

}  // namespace platform
