// The text of a service's systemd unit file, which the POSIX half writes. See
// posix/systemd_unit.h for what a unit is and where it goes.
#pragma once

#include <string>

#include "platform/service_manager.h"
#include "platform/win32_error.h"

namespace platform {

// What a unit file's name ends in, after the service's name.
constexpr const char kUnitSuffix[] = ".service";

// The unit file for `config`, exactly as createService writes it. Fails with
//  - kErrorInvalidName (123) for a service name that cannot name a unit, or a
//    binary path that is not absolute or holds characters systemd refuses in
//    an executable's name (quotes, backslashes, control characters);
//  - kErrorInvalidParameter (87) for a display name with control characters
//    or a trailing backslash, or a service type or start type not listed above.
// In the file, "%" is doubled in both values, and a binary path holding "$"
// gets systemd's ":" prefix so that no variable is substituted in it.
Win32Error unitFileText(const ServiceConfig& config, std::string& text);

}  // namespace platform
