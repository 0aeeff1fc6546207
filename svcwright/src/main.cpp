// svcwright: registers the Vantora agent, or the RV5200 trap catcher's server,
// as a service of this machine.
#include "command_line.h"
#include "installer.h"
#include "platform/process_signals.h"

int main(int argc, char** argv) {
  // A unit cut short by a size limit is reported in the error box like any write error.
  platform::reportFileSizeLimitAsError();
  return svcwright::runInstaller(svcwright::commandLineFromArguments(argc, argv));
}
