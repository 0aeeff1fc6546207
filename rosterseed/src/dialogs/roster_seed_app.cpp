/*
 * Registers the resources, then runs the user list dialog modally as the main window.
 */
#include "dialogs/roster_seed_app.h"

#include "dialogs/resources.h"
#include "dialogs/user_list_dialog.h"

CRosterSeedApp::CRosterSeedApp() { RegisterRosterSeedResources(); }

BEGIN_MESSAGE_MAP(CRosterSeedApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CRosterSeedApp::InitInstance() {
  AfxEnableControlContainer();
  CUserListDialog dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // Cleared before the local dialog goes out of scope.
  m_pMainWnd = nullptr;
  return FALSE;
}
