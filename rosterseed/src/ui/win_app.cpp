/*
 * Keeps one current application object, derives its names from the command line and runs it.
 * Constructing a CWinApp stores it in gApp, and AfxGetApp, AfxGetAppName, AfxWinMain and the
 * message boxes all reach the application through that pointer. SetCommandLine stores argv and
 * recomputes the executable's base name, the caption name and the help-file path, which
 * ParseCommandLine and WinHelp then use. Flag and extension rules follow the platform's separator,
 * so '/' starts a flag only where that separator is a backslash.
 */
#include "ui/win_app.h"

#include <utility>

#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "ui/dialog_host.h"

namespace {
// The application most recently constructed; only that same object's destructor clears it.
CWinApp* gApp = nullptr;

// Windows: programs end in ".exe", and '/' starts a flag as '-' does, so no
// path given there starts with it. Elsewhere '/' starts an absolute path.
constexpr bool kWindowsConventions = platform::kPathSeparator == '\\';
constexpr char kExecutableExtension[] = ".exe";

// The path without its last element's executable extension, where programs have one.
std::string withoutExecutableExtension(const std::string& path) {
  // Length of ".exe" without its terminating NUL, so n is 4.
  const std::size_t n = sizeof(kExecutableExtension) - 1;
  // The path must be longer than the extension, so "a.EXE" becomes "a" while ".exe" alone stays as
  // it is; the match ignores case.
  if (kWindowsConventions && path.size() > n &&
      platform::compareAsciiNoCase(std::string_view(path).substr(path.size() - n), kExecutableExtension) == 0)
    return path.substr(0, path.size() - n);
  return path;
}

// Takes everything after the last separator, then drops the extension: on Windows
// "C:\dir\RosterSeed.EXE" gives "RosterSeed"; a path with no separator is kept whole.
std::string baseName(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !platform::isPathSeparator(path[start - 1])) --start;
  return withoutExecutableExtension(path.substr(start));
}

// A lone "-" is too short to be a flag, so it can serve as a file name.
bool isFlag(const std::string& parameter) {
  return parameter.size() > 1 && (parameter[0] == '-' || (kWindowsConventions && parameter[0] == '/'));
}
}  // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  // Only the first non-flag parameter is kept and later ones are ignored; an empty parameter
  // leaves the name empty, so the next non-flag still counts.
  if (!flag && m_strFileName.IsEmpty()) m_strFileName = param;
}

CWinApp::CWinApp(const char* appName) : m_explicitName(appName ? appName : "") {
  gApp = this;
  // Empty arguments give an empty executable name and help path, and the caption becomes the
  // explicit name.
  SetCommandLine({});
}

CWinApp::~CWinApp() {
  // Leaves gApp alone when a newer application has replaced this one.
  if (gApp == this) gApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetCommandLine(std::vector<std::string> arguments) {
  m_arguments = std::move(arguments);
  // With no arguments every derived name is empty.
  const std::string program = m_arguments.empty() ? std::string() : m_arguments.front();
  m_pszExeName = baseName(program);
  m_pszAppName = m_explicitName.empty() ? m_pszExeName : m_explicitName;
  // For example "/opt/bin/RosterSeed" gives "/opt/bin/RosterSeed.hlp"; no program path gives no
  // help path.
  m_pszHelpFilePath = program.empty() ? std::string() : withoutExecutableExtension(program) + ".hlp";
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // Index 0 is the program's path and is never passed on.
  for (std::size_t i = 1; i < m_arguments.size(); ++i) {
    const std::string& a = m_arguments[i];
    bool flag = isFlag(a);
    BOOL last = i + 1 == m_arguments.size();
    // A flag is passed without its first character, so "-nologo" arrives as "nologo"; last is TRUE
    // only for the final argument.
    info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, last);
  }
}

void CWinApp::WinHelp(DWORD data, UINT command) {
  // Without a help file, or a host that can show one, say so rather than fail in silence.
  const bool haveFile = !m_pszHelpFilePath.empty() && platform::pathExists(m_pszHelpFilePath);
  DialogHost* host = AfxGetDialogHost();
  // Falls through to the message when the file is missing, no host is set, or the host reports it
  // could not show the file.
  if (haveFile && host && host->ShowHelp(m_pszHelpFilePath, data, command)) return;
  std::string text;
  if (!haveFile) {
    text = "No help is available: the help file " +
           (m_pszHelpFilePath.empty() ? std::string("of this program") : m_pszHelpFilePath) +
           " does not exist.";
  } else {
    text = "The help file " + m_pszHelpFilePath + " cannot be shown here.";
  }
  text += "\r\n(Help context " + std::to_string(data) + ")";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

void CWinApp::OnHelp() { WinHelp(0, HELP_CONTEXT); }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return gApp; }

// The pointer stays valid until the application's next SetCommandLine or its destruction; with no
// application the caption is empty.
const char* AfxGetAppName() { return gApp ? gApp->m_pszAppName.c_str() : ""; }

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->SetCommandLine(std::vector<std::string>(argv, argv + argc));
  if (!app->InitInstance()) return app->ExitInstance();
  return app->ExitInstance();
}

void AfxEnableControlContainer() {}

int AfxMessageBox(const char* text, UINT type, UINT) {
  // A null text is shown as empty, and the caption is the current application's name.
  return platform::messageBox(text ? text : "", AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  // Loads the text for promptId, then shows it through the text overload.
  text.LoadString(promptId);
  return AfxMessageBox(text.c_str(), type, helpId);
}
