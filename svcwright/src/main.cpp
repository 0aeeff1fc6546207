// svcwright: registers the Vantora agent, or the RV5200 trap catcher's server,
// as a service of this machine.
#include "command_line.h"
#include "installer.h"
#include "platform/command_line_tail.h"
#include "platform/process_signals.h"

int main(int argc, char** argv) {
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
