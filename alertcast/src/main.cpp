#include <cstdio>
#include <string>
#include <vector>

#include "alertcast_run.h"
#include "command_line.h"
#include "platform/ansi_text.h"
#include "platform/program_arguments.h"
#include "platform/standard_options.h"
#include "settings.h"

namespace {
// The settings live for the whole run; referenced settings point into the arguments.
alertcast::Settings g_settings;
}  // namespace

int main(int argc, char** argv) {
  // The arguments as the ANSI command line gives them to an ANSI program, whose bytes the
  // trap carries: the system's ANSI code page on Windows (split from the wide command line),
  // UTF-8 on POSIX.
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
  std::vector<std::string> ansi;
  for (int i = 0; i < arguments.count(); ++i) {
    ansi.push_back(platform::toAnsiTextAsCommandLine(arguments.vector()[i]));
  }
  std::vector<const char*> vector;
  for (const std::string& a : ansi) vector.push_back(a.c_str());
  vector.push_back(nullptr);
  return alertcast::runAlertcast(static_cast<int>(ansi.size()), vector.data(), g_settings, stdout);
}
