#include <cstdio>
#include <string>

#include "alertcast_run.h"
#include "command_line.h"
#include "platform/program_arguments.h"
#include "platform/standard_options.h"
#include "settings.h"

namespace {
// The settings live for the whole run; referenced settings point into the arguments.
alertcast::Settings g_settings;
}  // namespace

int main(int argc, char** argv) {
  // UTF-8 on every system (on Windows from the wide command line, not the ANSI argv).
  platform::ProgramArguments arguments(argc, argv);
  switch (platform::standardOption(arguments.count(), arguments.vector())) {
    case platform::StandardOption::help: {
      // The usage text without the blank line in front of it that a run without arguments prints.
      const std::string usage = alertcast::usageText(arguments.vector()[0]);
      std::printf("%s\n", usage.c_str() + (usage.empty() || usage[0] != '\n' ? 0 : 1));
      return 0;
    }
    case platform::StandardOption::version: std::printf("alertcast %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  return alertcast::runAlertcast(arguments.count(), arguments.vector(), g_settings, stdout);
}
