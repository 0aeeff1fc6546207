// The dialog host on Windows: each dialog is the system's own window, made from
// the program's dialog resource with the template's number, and run modally
// over its owner. The dialog's ControlState stays the framework's view of the
// controls: before a handler runs, what the user typed and selected is read
// from the windows into it, and afterwards what the handler changed is put back.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog_host.h"

class Win32Host : public DialogHost {
 public:
  Win32Host();  // installs itself as the host
  ~Win32Host() override;

  void OpenDialog(CDialog& dialog) override;
  void CloseDialog(CDialog& dialog) override;
  void RunModal(CDialog& dialog) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  std::string ChooseFile(const FileChooserRequest& request) override;
  bool MeasureClient(const ControlState& control, int& width, int& height) override;
  bool ShowHelp(const std::string& helpFile, DWORD data, UINT command) override;

  // The window of the innermost open dialog; null when none is open.
  HWND ActiveWindow() const;

  // What the dialog procedure routes: a message for `dialog`, shown in `window`.
  INT_PTR Handle(CDialog& dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct OpenWindow {
    CDialog* dialog;
    HWND window;
  };

  void ReadControls(CDialog& dialog, HWND window);
  void ShowControls(CDialog& dialog, HWND window);

  std::vector<OpenWindow> m_open;  // innermost last
};

// UTF-8 inside the framework, UTF-16 at the system's edge.
std::wstring WidenText(const std::string& utf8);
std::string NarrowText(const std::wstring& utf16);
