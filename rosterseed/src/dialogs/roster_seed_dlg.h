// CRosterSeedDlg: the entry dialog "Add Privileged User", which asks for one
// user name and one system name.
#pragma once

#include "dialogs/resource.h"
#include "ui/dialog.h"

class CRosterSeedDlg : public CDialog {
 public:
  enum { IDD = IDD_ROSTERSEED_DIALOG };
  explicit CRosterSeedDlg(CWnd* parent = nullptr);

  // "user@system" once the dialog was accepted with both names; otherwise empty.
  CString GetUserEntry() const;

  CEdit m_userNameEdit;
  CEdit m_systemNameEdit;
  CString m_userName;
  CString m_systemName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Accepts only when both fields hold at least one character (blanks count)
  // and the system's ANSI code page can hold each of them.
  void OnOK() override;
};
