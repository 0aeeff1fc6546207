// svcwright: registers the Vantora agent, or the RV5200 trap catcher's server,
// as a service of this machine.
#include <cstdio>

#include "command_line.h"
#include "installer.h"
#include "platform/command_line_tail.h"
#include "platform/process_signals.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  switch (platform::standardOption(argc, argv)) {
    case platform::StandardOption::help: std::printf("usage: svcwright [-s] path\n"); return 0;
    case platform::StandardOption::version: std::printf("svcwright %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  // A unit cut short by a size limit is reported in the error box like any write error.
  platform::reportFileSizeLimitAsError();
  // Where the system keeps the command line, the path is taken from it verbatim;
  // elsewhere the arguments are joined again.
  std::string processLine;
  const std::string commandLine = platform::processCommandLine(processLine)
                                      ? platform::commandLineTail(processLine)
                                      : svcwright::commandLineFromArguments(argc, argv);
  return svcwright::runInstaller(commandLine);
}
