/*
 * Collects one user name and one system name and validates both in OnOK. It keeps them only on
 * acceptance, so GetUserEntry returns an empty string after Cancel.
 */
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
  bool refused = false;
  // Errors are gathered into one message rather than reported one by one, so an empty user name
  // and an empty system name both appear in a single box.
  auto refuse = [&](UINT id) {
    line.LoadString(id);
    message += line + "\r\n";
    refused = true;
  };
  // The file is plain ANSI text: a name the code page cannot hold would reach
  // the agent as other characters, so it is refused here.
  std::string ansi;
  if (userName.IsEmpty()) {
    refuse(IDS_USER_NAME_EMPTY);
  } else if (!AfxTextToAnsi(userName, ansi)) {
    refuse(IDS_USER_NAME_NOT_IN_CODE_PAGE);
  }
  if (systemName.IsEmpty()) {
    refuse(IDS_SYSTEM_NAME_EMPTY);
  } else if (!AfxTextToAnsi(systemName, ansi)) {
    refuse(IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE);
  }
  if (refused) {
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
