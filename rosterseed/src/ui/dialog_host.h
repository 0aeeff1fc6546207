// The host that shows dialogs: the terminal or the system's windows in the
// program, a script in tests.
#pragma once

#include <string>

#include "ui/afx_types.h"

class CDialog;
struct ControlState;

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

  // Makes `dialog`'s window, not yet shown, once its controls exist and before
  // OnInitDialog runs; a host that draws the controls' state itself needs none.
  virtual void OpenDialog(CDialog& /*dialog*/) {}
  // Removes the window that OpenDialog made, once the dialog has ended (or failed).
  virtual void CloseDialog(CDialog& /*dialog*/) {}

  // Shows `dialog` (its controls exist and OnInitDialog has run) and reports
  // the user's actions to it until it has ended.
  virtual void RunModal(CDialog& dialog) = 0;

  // Shows a message box and returns the answer (IDOK, IDYES, IDNO, ...).
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;

  // Lets the user choose a file; the empty string when nothing was chosen.
  virtual std::string ChooseFile(const FileChooserRequest& request) = 0;

  // The client area of an open control in the host's units; false leaves the
  // framework to take it from the control's size in terminal cells.
  virtual bool MeasureClient(const ControlState& /*control*/, int& /*width*/, int& /*height*/) {
    return false;
  }

  // Shows help context `data` of the existing help file `helpFile`; false when
  // this host has no help viewer.
  virtual bool ShowHelp(const std::string& /*helpFile*/, DWORD /*data*/, UINT /*command*/) { return false; }
};

// Installs the host (also as the platform's message-box presenter); null removes it.
void AfxSetDialogHost(DialogHost* host);
DialogHost* AfxGetDialogHost();
