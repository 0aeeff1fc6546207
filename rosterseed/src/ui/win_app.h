// The application object, the command line and the framework's free functions.
//
// The program has one CWinApp; constructing it makes it the current
// application. AfxWinMain gives it the command line and runs InitInstance.
#pragma once

#include <string>
#include <vector>

#include "ui/cmd_target.h"
#include "ui/cstring.h"

class CWnd;

class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;
  // Called for each parameter; flags arrive without their leading '-'.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  CString m_strFileName;  // the first parameter that is not a flag
};

class CWinApp : public CCmdTarget {
 public:
  // Without a name the program's name (its executable's base name) is used.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  // Hands every parameter after the program's name to `info`. A parameter is a
  // flag when it starts with '-' (on Windows also '/') and has more after it;
  // elsewhere '/' starts a path.
  void ParseCommandLine(CCommandLineInfo& info);

  // The help facility: shows help context `data` of the program's help file.
  virtual void WinHelp(DWORD data, UINT command = HELP_CONTEXT);
  void OnHelp();

  // Set from the command line by AfxWinMain (or by a test).
  void SetCommandLine(std::vector<std::string> arguments);

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;       // caption of the program's message boxes
  std::string m_pszExeName;       // base name of the executable, without ".exe"
  std::string m_pszHelpFilePath;  // the executable's path, ".exe" replaced by ".hlp"

  DECLARE_MESSAGE_MAP()

 private:
  std::string m_explicitName;
  std::vector<std::string> m_arguments;  // argv, the program's path first
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();

// Runs the application: command line, InitInstance, and if that returns TRUE
// ExitInstance. Returns the program's exit status.
int AfxWinMain(int argc, char** argv);

void AfxEnableControlContainer();

// Shows a message box with the program's name as its caption.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = 0);
