// The installer's run: check the path, register the service, report, exit.
#pragma once

#include <string>

namespace svcwright {

// Runs the installer on `commandLine` (see command_line.h) and returns the
// exit status 1 of every run that ends normally. A failed call to the service
// manager ends the process from within, with that call's error code.
int runInstaller(const std::string& commandLine);

}  // namespace svcwright
