// Windows and controls. A CWnd is a handle on a ControlState that its dialog
// owns; the host draws that state and feeds the user's edits back into it.
#pragma once

#include "ui/cmd_target.h"
#include "ui/cstring.h"
#include "ui/dialog_template.h"

struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
};

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Binds this object to a control's state, as subclassing a window does.
  void Attach(ControlState* state) noexcept { m_state = state; }
  ControlState* GetState() const noexcept { return m_state; }
  bool IsAttached() const noexcept { return m_state != nullptr; }

  int GetDlgCtrlID() const;
  void GetWindowText(CString& text) const;
  void SetWindowText(const char* text);
  int GetWindowTextLength() const;
  // Returns whether the window was disabled before.
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  // The client area in the host's units (pixels, or terminal cells).
  void GetClientRect(CRect* rect) const;

  // Asks the application's help facility for help on `data`.
  void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

 protected:
  ControlState* state() const;

 private:
  ControlState* m_state = nullptr;
};

class CButton : public CWnd {
 public:
  UINT GetCheck() const;
  void SetCheck(UINT check);
};

class CEdit : public CWnd {};

class CListCtrl : public CWnd {
 public:
  int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
  BOOL SetColumnWidth(int column, int width);
  // Inserts `text` at `item` (at the end when past it); returns its index.
  int InsertItem(int item, const char* text);
  CString GetItemText(int item, int subItem) const;
  int GetItemCount() const;
  // The next item after `start` (-1: from the top) that has the `flags` state.
  int GetNextItem(int start, UINT flags) const;
  BOOL DeleteItem(int item);
};

class CDialog;

// What DoDataExchange binds: control members to their controls.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's control `id`. A missing ID is a template fault.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
