// Services on POSIX: systemd unit files.
//
// A service is a systemd unit file, "<service name>.service", in the unit
// folder: /etc/systemd/system, or the folder that the environment variable
// VANTORA_UNIT_DIR names when it is set and not empty. The unit runs the
// binary path as given, as root (the local system account), with the display
// name as its description:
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
// ServiceManager::open fails with kErrorDatabaseDoesNotExist (1065) when the
// unit folder is missing or is not a folder, and with kErrorAccessDenied (5)
// when `desiredAccess` includes kScManagerCreateService and this process may
// not write the folder. createService also fails with kErrorAlreadyExists
// (183) when an enabling link of the name is there and names another file; one
// that names this unit is kept.
#pragma once

#include <string>

#include "platform/service_manager.h"
#include "systemd_unit_text.h"

namespace platform {

// The unit folder used when VANTORA_UNIT_DIR is unset or empty.
constexpr const char kDefaultUnitDirectory[] = "/etc/systemd/system";

// The folder of enabling links for kServiceAutoStart, inside the unit folder.
constexpr const char kAutoStartWantsDirectory[] = "multi-user.target.wants";

// The unit folder now in use: VANTORA_UNIT_DIR when set and not empty, else
// kDefaultUnitDirectory.
std::string unitDirectory();

// The absolute path of the unit folder an open manager works in; empty while
// it is closed.
std::string unitFolderOf(const ServiceManager& manager);

}  // namespace platform
