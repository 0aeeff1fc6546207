// RosterSeed: writes the Vantora agent's configuration file of privileged
// users and records its path as ConfigPath, in terminal dialogs.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "dialogs/roster_seed_app.h"
#include "platform/process_signals.h"
#include "platform/standard_options.h"
#include "ui/newt_host.h"

CRosterSeedApp theApp;

int main(int argc, char** argv) {
  switch (platform::standardOption(argc, argv)) {
    case platform::StandardOption::help: std::printf("usage: rosterseed [path]\n"); return 0;
    case platform::StandardOption::version: std::printf("rosterseed %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  theApp.SetCommandLine(std::vector<std::string>(argv, argv + argc));
  // Without a terminal nobody could answer the dialogs; say so instead of waiting.
  if (!NewtHost::TerminalAvailable()) {
    std::fprintf(stderr, "%s: needs a terminal (standard input and output, and TERM)\n", AfxGetAppName());
    return 1;
  }
  // A write stopped by the file-size limit is reported like any failed write.
  platform::reportFileSizeLimitAsError();
  int status = 0;
  try {
    NewtHost host;
    AfxSetDialogHost(&host);
    status = AfxWinMain(argc, argv);
    AfxSetDialogHost(nullptr);
  } catch (const std::exception& e) {
    // The host is gone by now, so the terminal is back in its normal state.
    AfxSetDialogHost(nullptr);
    std::fprintf(stderr, "%s: %s\n", AfxGetAppName(), e.what());
    return 1;
  }
  return status;
}
