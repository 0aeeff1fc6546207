#include "dialogs/roster_seed_dlg.h"

#include "ui/win_app.h"

CRosterSeedDlg::CRosterSeedDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CRosterSeedDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_USER_NAME, m_userNameEdit);
  DDX_Control(dx, IDC_SYSTEM_NAME, m_systemNameEdit);
}

void CRosterSeedDlg::OnOK() {
  CString userName, systemName;
  m_userNameEdit.GetWindowText(userName);
  m_systemNameEdit.GetWindowText(systemName);

  CString message, line;
  message.LoadString(IDS_ENTRY_ERRORS_HEAD);
  bool missing = false;
  if (userName.IsEmpty()) {
    line.LoadString(IDS_USER_NAME_EMPTY);
    message += line + "\r\n";
    missing = true;
  }
  if (systemName.IsEmpty()) {
    line.LoadString(IDS_SYSTEM_NAME_EMPTY);
    message += line + "\r\n";
    missing = true;
  }
  if (missing) {
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return;
  }
  m_userName = userName;
  m_systemName = systemName;
  CDialog::OnOK();
}

CString CRosterSeedDlg::GetUserEntry() const {
  CString entry;
  if (!m_userName.IsEmpty() && !m_systemName.IsEmpty())
    entry.Format(IDS_ENTRY_FORMAT, m_userName, m_systemName);
  return entry;
}
