// POSIX has no message table of Win32 numbers: every text comes from the suite's list.
#include "system.h"

namespace platform {

bool system::systemMessageText(Win32Error, std::string&) { return false; }

}  // namespace platform
