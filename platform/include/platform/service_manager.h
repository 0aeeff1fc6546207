// The service manager: registering programs as services of the system.
//
// On this platform a service is a systemd unit file, "<service name>.service",
// in the unit folder: /etc/systemd/system, or the folder that the environment
// variable VANTORA_UNIT_DIR names when it is set and not empty. The unit runs
// the binary path as given, as root (the local system account), with the
// display name as its description:
//
//   [Unit]
//   Description=<display name>
//
//   [Service]
//   Type=simple
//   ExecStart="<binary path>"
//
//   [Install]
//   WantedBy=multi-user.target
//
// kServiceAutoStart enables the unit as `systemctl enable` does: a symbolic
// link "multi-user.target.wants/<name>.service" in the unit folder names the
// unit file by its absolute path. kServiceDemandStart and kServiceDisabled
// write the unit without enabling it.
//
// A unit is created whole or not at all, and an existing unit is never
// replaced. A creation stopped at any point (the process killed) leaves
// nothing, an enabling link to a unit that is not there yet (which the next
// creation keeps), or the whole service; no temporary file survives it. When the default folder is in use and
// systemd runs the host, the manager asks systemd to reload its units after creating one.
//
// Every operation returns kErrorSuccess (0) or a Win32 error number, and sets
// the thread's last error to the same value.
#pragma once

#include <cstdint>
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

// Service types, with the system's values. A unit has no desktop to interact
// with, so kServiceInteractiveProcess is accepted and has no effect.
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

// Error control, with the system's values. systemd logs a failed start and
// carries on booting whatever the value, so all four are accepted alike.
enum ServiceErrorControl : std::uint32_t {
  kServiceErrorIgnore = 0,
  kServiceErrorNormal = 1,
  kServiceErrorSevere = 2,
  kServiceErrorCritical = 3,
};

// The unit folder used when VANTORA_UNIT_DIR is unset or empty.
constexpr const char kDefaultUnitDirectory[] = "/etc/systemd/system";

// The folder of enabling links for kServiceAutoStart, inside the unit folder.
constexpr const char kAutoStartWantsDirectory[] = "multi-user.target.wants";

// What createService registers. No load-order group, tag, dependencies,
// account or password: services run as the local system account.
struct ServiceConfig {
  std::string serviceName;  // letters, digits and ":_.-"; the unit's file name
  std::string displayName;  // the unit's description; empty means the service name
  std::uint32_t desiredAccess = kServiceAllAccess;
  std::uint32_t serviceType = kServiceWin32OwnProcess;
  std::uint32_t startType = kServiceDemandStart;
  std::uint32_t errorControl = kServiceErrorNormal;
  std::string binaryPath;  // absolute; run as given
};

// The unit folder now in use: VANTORA_UNIT_DIR when set and not empty, else
// kDefaultUnitDirectory.
std::string unitDirectory();

// The unit file for `config`, exactly as createService writes it. Fails with
//  - kErrorInvalidName (123) for a service name that cannot name a unit, or a
//    binary path that is not absolute or holds characters systemd refuses in
//    an executable's name (quotes, backslashes, control characters);
//  - kErrorInvalidParameter (87) for a display name with control characters
//    or a trailing backslash, or a service type or start type not listed above.
// In the file, "%" is doubled in both values, and a binary path holding "$"
// gets systemd's ":" prefix so that no variable is substituted in it.
Win32Error unitFileText(const ServiceConfig& config, std::string& text);

// A service created by ServiceManager::createService.
class Service {
 public:
  Service() = default;
  Service(Service&& other) noexcept;
  Service& operator=(Service&& other) noexcept;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;
  ~Service();

  bool isOpen() const noexcept { return !name_.empty(); }
  const std::string& name() const noexcept { return name_; }

  // Closing a closed service succeeds.
  Win32Error close();

 private:
  friend class ServiceManager;
  std::string name_;
};

// The service manager of the local machine.
class ServiceManager {
 public:
  ServiceManager() = default;
  ServiceManager(ServiceManager&& other) noexcept;
  ServiceManager& operator=(ServiceManager&& other) noexcept;
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;
  ~ServiceManager();

  // Opens the manager over the unit folder of unitDirectory(). Fails with
  // kErrorDatabaseDoesNotExist (1065) when that folder is missing or is not a
  // folder, and with kErrorAccessDenied (5) when `desiredAccess` includes
  // kScManagerCreateService and this process may not write the folder.
  // On failure `*this` stays closed.
  Win32Error open(std::uint32_t desiredAccess);

  bool isOpen() const noexcept { return dirFd_ >= 0; }

  // The absolute path of the unit folder; empty while closed.
  const std::string& directory() const noexcept { return directory_; }

  // Creates the unit of `config` (see unitFileText for what is refused) and,
  // for kServiceAutoStart, its enabling link. Fails with
  // kErrorServiceExists (1073), touching nothing, when a unit of that name is
  // there; with kErrorAccessDenied when the manager was opened without
  // kScManagerCreateService; with the system's error when writing fails, in
  // which case nothing of the new unit is left behind. An enabling link that
  // is already there and names this unit is kept; one that names another file
  // fails with kErrorAlreadyExists (183). On success `service` is open.
  Win32Error createService(const ServiceConfig& config, Service& service);

  // Closing a closed manager succeeds.
  Win32Error close();

 private:
  int dirFd_ = -1;  // the unit folder, held open so every name resolves inside it
  std::uint32_t access_ = 0;
  std::string directory_;
};

}  // namespace platform
