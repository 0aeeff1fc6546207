// The host that shows dialogs: the terminal in the program, a script in tests.
#pragma once

#include <string>

#include "ui/afx_types.h"

class CDialog;

struct FileChooserRequest {
  bool openFile = true;
  std::string defaultExtension;
  std::string fileName;
  DWORD flags = 0;
  std::string filter;
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Shows `dialog` (its controls exist and OnInitDialog has run) and reports
  // the user's actions to it until it has ended.
  virtual void RunModal(CDialog& dialog) = 0;

  // Shows a message box and returns the answer (IDOK, IDYES, IDNO, ...).
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;

  // Lets the user choose a file; the empty string when nothing was chosen.
  virtual std::string ChooseFile(const FileChooserRequest& request) = 0;
};

// Installs the host (also as the platform's message-box presenter); null removes it.
void AfxSetDialogHost(DialogHost* host);
DialogHost* AfxGetDialogHost();
