// The terminal host: dialogs, message boxes and the file chooser drawn with
// newt. Keys: Tab and Shift-Tab move between controls, Enter or Space presses
// the focused button or radio button, Esc is the standard cancel command, F1
// the help key. The list's highlighted item is its selection.
#pragma once

#include "ui/dialog_host.h"

class NewtHost : public DialogHost {
 public:
  // Whether standard input and output are a terminal that newt can drive.
  static bool TerminalAvailable();

  NewtHost();            // takes over the terminal; std::runtime_error when it cannot
  ~NewtHost() override;  // gives the terminal back
  NewtHost(const NewtHost&) = delete;
  NewtHost& operator=(const NewtHost&) = delete;

  void RunModal(CDialog& dialog) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  std::string ChooseFile(const FileChooserRequest& request) override;
};
