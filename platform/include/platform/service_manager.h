// The service manager: registering programs as services of the system.
//
// A service is registered with its name, display name, type, start type, error
// control and binary path, and runs as the local system account. An existing
// service is never replaced. What the registration is on each system (the
// service control manager's database, or a unit file and its enabling link) is
// the business of that system's half of the layer.
//
// Every operation returns kErrorSuccess (0) or a Win32 error number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32_error.h"

namespace platform {

// Rights on the manager, with the system's values.
enum ServiceManagerAccess : std::uint32_t {
  kScManagerConnect = 0x0001u,
  kScManagerCreateService = 0x0002u,
  kScManagerAllAccess = 0xF003Fu,
};

// Rights on a service, with the system's values.
enum ServiceAccess : std::uint32_t {
  kServiceAllAccess = 0xF01FFu,
};

// Service types, with the system's values. Where services have no desktop to
// interact with, kServiceInteractiveProcess is accepted and has no effect.
enum ServiceType : std::uint32_t {
  kServiceWin32OwnProcess = 0x010u,
  kServiceWin32ShareProcess = 0x020u,
  kServiceInteractiveProcess = 0x100u,
};

// Start types, with the system's values. Boot and system start belong to
// drivers and are refused with kErrorInvalidParameter.
enum ServiceStartType : std::uint32_t {
  kServiceBootStart = 0,
  kServiceSystemStart = 1,
  kServiceAutoStart = 2,
  kServiceDemandStart = 3,
  kServiceDisabled = 4,
};

// Error control, with the system's values. Where the system has no such
// setting, all four are accepted alike.
enum ServiceErrorControl : std::uint32_t {
  kServiceErrorIgnore = 0,
  kServiceErrorNormal = 1,
  kServiceErrorSevere = 2,
  kServiceErrorCritical = 3,
};

// What createService registers. No load-order group, tag, dependencies,
// account or password: services run as the local system account.
struct ServiceConfig {
  std::string serviceName;  // letters, digits and ":_.-"
  std::string displayName;  // empty means the service name
  std::uint32_t desiredAccess = kServiceAllAccess;
  std::uint32_t serviceType = kServiceWin32OwnProcess;
  std::uint32_t startType = kServiceDemandStart;
  std::uint32_t errorControl = kServiceErrorNormal;
  std::string binaryPath;  // absolute; run as given
};

// A service created by ServiceManager::createService.
class Service {
 public:
  Service() noexcept;
  Service(Service&& other) noexcept;
  Service& operator=(Service&& other) noexcept;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;
  ~Service();

  bool isOpen() const noexcept { return state_ != nullptr; }
  // The service's name; empty while closed.
  const std::string& name() const noexcept;

  // Closing a closed service succeeds.
  Win32Error close();

  // What the system keeps for an open service; each system's half defines it.
  struct State;

 private:
  friend class ServiceManager;
  std::unique_ptr<State> state_;
};

// The service manager of the local machine.
class ServiceManager {
 public:
  ServiceManager() noexcept;
  ServiceManager(ServiceManager&& other) noexcept;
  ServiceManager& operator=(ServiceManager&& other) noexcept;
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;
  ~ServiceManager();

  // Opens the service manager of the local machine. Fails with
  // kErrorDatabaseDoesNotExist (1065) when the system has no service database
  // to open, and with kErrorAccessDenied (5) when this process may not have
  // `desiredAccess`, kScManagerCreateService in particular. On failure
  // `*this` stays closed.
  Win32Error open(std::uint32_t desiredAccess);

  bool isOpen() const noexcept { return state_ != nullptr; }

  // Registers the service of `config`. Fails with kErrorServiceExists (1073),
  // touching nothing, when a service of that name is there; with
  // kErrorAccessDenied when the manager was opened without
  // kScManagerCreateService; with kErrorInvalidHandle while closed; with
  // kErrorInvalidName (123) or kErrorInvalidParameter (87) for a
  // configuration the system cannot register; with the system's error when
  // registering fails, in which case nothing of the new service is left
  // behind. On success `service` is open.
  Win32Error createService(const ServiceConfig& config, Service& service);

  // Closing a closed manager succeeds.
  Win32Error close();

  // What the system keeps for an open manager; each system's half defines it.
  struct State;
  const State* state() const noexcept { return state_.get(); }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
