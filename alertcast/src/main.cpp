#include <cstdio>

#include "alertcast_run.h"
#include "platform/program_arguments.h"
#include "settings.h"

namespace {
// The settings live for the whole run; referenced settings point into the arguments.
alertcast::Settings g_settings;
}  // namespace

int main(int argc, char** argv) {
  // UTF-8 on every system (on Windows from the wide command line, not the ANSI argv).
  platform::ProgramArguments arguments(argc, argv);
  return alertcast::runAlertcast(arguments.count(), arguments.vector(), g_settings, stdout);
}
