// RosterSeed: writes the Vantora agent's configuration file of privileged
// users and records its path as ConfigPath, in terminal dialogs.
#include "dialogs/roster_seed_app.h"
#include "ui/newt_host.h"

CRosterSeedApp theApp;

int main(int argc, char** argv) {
  int status;
  {
    NewtHost host;
    AfxSetDialogHost(&host);
    status = AfxWinMain(argc, argv);
    AfxSetDialogHost(nullptr);
  }
  return status;
}
