// POSIX keeps no command line for a process, only its split arguments.
#include "platform/command_line_tail.h"

namespace platform {

bool processCommandLine(std::string&) { return false; }

}  // namespace platform
