// POSIX keeps no command line for a process, only its split arguments.
#include "system.h"

namespace platform {

bool system::processCommandLine(std::string&) { return false; }

}  // namespace platform
