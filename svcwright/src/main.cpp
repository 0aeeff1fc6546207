// svcwright: registers the Vantora agent, or the RV5200 trap catcher's server,
// as a service of this machine.
#include "command_line.h"
#include "installer.h"

int main(int argc, char** argv) {
  return svcwright::runInstaller(svcwright::commandLineFromArguments(argc, argv));
}
