#pragma once

#include <cstdio>

#include "settings.h"

namespace alertcast {

// One run of the program: start the system's sockets (a refusal prints "WSAStartup failed: "
// and its code), parse the command line into `settings`, check the destination,
// choose the trap, open the session, send once and report on `out`. Returns the exit
// status: -1 after a malformed option, 0 in every other case.
int runAlertcast(int argc, const char* const* argv, Settings& settings, std::FILE* out);

}  // namespace alertcast
