// RosterSeed on Windows: writes the Vantora agent's configuration file of
// privileged users and records its path as ConfigPath, in the system's dialogs.
#include <exception>
#include <string>
#include <vector>

#include "dialogs/roster_seed_app.h"
#include "platform/program_arguments.h"
#include "ui/string_resources_win32.h"
#include "ui/win32_host.h"

CRosterSeedApp theApp;

namespace {

// The arguments as UTF-8, with the program's own path as the system knows it in
// the first place, for its name and help file.
std::vector<std::string> CommandLineArguments() {
  platform::ProgramArguments given(0, nullptr);
  std::vector<std::string> arguments(given.vector(), given.vector() + given.count());
  std::wstring module(32768, L'\0');
  module.resize(GetModuleFileNameW(nullptr, &module[0], static_cast<DWORD>(module.size())));
  if (arguments.empty()) arguments.emplace_back();
  if (!module.empty()) arguments[0] = NarrowText(module);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::string> arguments = CommandLineArguments();
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  // Texts come from the program's string resources as they are needed, not from the compiled table.
  AfxSetStringLoader(AfxLoadResourceString);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    Win32Host host;
    return AfxWinMain(static_cast<int>(arguments.size()), argv.data());
  } catch (const std::exception& e) {
    MessageBoxW(nullptr, WidenText(e.what()).c_str(), WidenText(AfxGetAppName()).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}
