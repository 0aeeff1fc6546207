/*
 * Runs the main dialog, which builds a list of user@system entries and writes them into a
 * configuration file as lines beginning with the user keyword. The lines are either appended to an
 * existing file or follow a default block in a new one. The path comes from the command line or
 * the registry at start, and the mode radio buttons decide which write OnWriteConfig performs. A
 * completed write, or a failed open the user chooses to pass, stores the path back in the registry
 * before the dialog ends.
 */
#include "dialogs/user_list_dialog.h"

#include "dialogs/config_path.h"
#include "dialogs/roster_seed_dlg.h"
#include "platform/file_system.h"
#include "ui/file.h"
#include "ui/file_dialog.h"
#include "ui/win_app.h"

CUserListDialog::CUserListDialog(CWnd* parent) : CDialog(IDD, parent), m_useExistingFile(true) {}

BEGIN_MESSAGE_MAP(CUserListDialog, CDialog)
ON_BN_CLICKED(IDC_ADD_USER, OnAddUser)
ON_BN_CLICKED(IDC_REMOVE_USER, OnRemoveUser)
ON_BN_CLICKED(IDC_WRITE_CONFIG, OnWriteConfig)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_USE_EXISTING_FILE, OnUseExistingFile)
ON_BN_CLICKED(IDC_CREATE_OVERWRITE_FILE, OnCreateOverwriteFile)
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

void CUserListDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_USER_LIST, m_userList);
  DDX_Control(dx, IDC_REMOVE_USER, m_removeButton);
  DDX_Control(dx, IDC_ADD_USER, m_addButton);
  DDX_Control(dx, IDC_CONFIG_PATH, m_configPathEdit);
}

BOOL CUserListDialog::OnInitDialog() {
  CDialog::OnInitDialog();

  CCommandLineInfo commandLine;
  if (CWinApp* app = AfxGetApp()) app->ParseCommandLine(commandLine);
  // The command line's file name is only a fallback: a path read from the registry replaces it
  // below, and the start mode then follows from whether the final path exists.
  m_configPathEdit.SetWindowText(commandLine.m_strFileName);
  m_useExistingFile = false;

  CString stored;
  if (ReadConfigPath(stored)) m_configPathEdit.SetWindowText(stored);

  CString path;
  m_configPathEdit.GetWindowText(path);
  m_useExistingFile = platform::pathExists(path);

  m_userList.InsertColumn(0, "", LVCFMT_LEFT);
  CRect client;
  m_userList.GetClientRect(&client);
  m_userList.SetColumnWidth(0, client.Width());

  UpdateFileModeControls();
  return TRUE;
}

// Escape and the close box do nothing, so the dialog ends only through StoreAndEnd.
void CUserListDialog::OnCancel() {}

void CUserListDialog::OnClose() {}

void CUserListDialog::UpdateFileModeControls() {
  CString path;
  m_configPathEdit.GetWindowText(path);
  // Use-existing mode clears a path that does not exist; create mode fills an empty field from the
  // registry and leaves a typed path alone.
  if (m_useExistingFile) {
    CheckDlgButton(IDC_USE_EXISTING_FILE, BST_CHECKED);
    CheckDlgButton(IDC_CREATE_OVERWRITE_FILE, BST_UNCHECKED);
    if (!platform::pathExists(path)) m_configPathEdit.SetWindowText("");
  } else {
    CheckDlgButton(IDC_USE_EXISTING_FILE, BST_UNCHECKED);
    CheckDlgButton(IDC_CREATE_OVERWRITE_FILE, BST_CHECKED);
    CString stored;
    if (path.IsEmpty() && ReadConfigPath(stored)) m_configPathEdit.SetWindowText(stored);
  }
  m_userList.EnableWindow(TRUE);
  m_addButton.EnableWindow(TRUE);
  m_removeButton.EnableWindow(TRUE);
}

void CUserListDialog::OnUseExistingFile() {
  m_useExistingFile = true;
  UpdateFileModeControls();
}

void CUserListDialog::OnCreateOverwriteFile() {
  m_useExistingFile = false;
  UpdateFileModeControls();
}

void CUserListDialog::OnBrowse() {
  CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
  chooser.DoModal();
  m_configPathEdit.SetWindowText(chooser.GetPathName());
}

void CUserListDialog::OnAddUser() {
  CRosterSeedDlg entryDialog;
  entryDialog.DoModal();
  CString entry = entryDialog.GetUserEntry();
  // An entry dialog closed with Cancel yields an empty entry, so nothing is added.
  if (!entry.IsEmpty()) m_userList.InsertItem(m_userList.GetItemCount(), entry);
}

void CUserListDialog::OnRemoveUser() {
  int selected = m_userList.GetNextItem(-1, LVNI_SELECTED);
  if (selected != -1) m_userList.DeleteItem(selected);
}

// The file is plain ANSI text: every text goes out in the system's ANSI code
// page. The entry dialog let through only names that code page holds; a text it
// cannot hold fails the write (1113) rather than going out as other characters.
void CUserListDialog::WriteText(CFile& file, const CString& text) {
  std::string ansi;
  if (!AfxTextToAnsi(text, ansi))
    AfxThrowFileException(CFileException::genericException, 1113, file.GetFilePath());
  file.Write(ansi.data(), static_cast<UINT>(ansi.size()));
}

void CUserListDialog::WriteUserLines(CFile& file, bool seekToEndFirst) {
  CString start;
  start.LoadString(IDS_USER_LINE_START);
  for (int i = 0; i < m_userList.GetItemCount(); ++i) {
    // In append mode the file opens at its start without truncation, so each line first seeks to
    // the end to keep the existing content.
    if (seekToEndFirst) file.SeekToEnd();
    WriteText(file, start);
    WriteText(file, m_userList.GetItemText(i, 0));
    file.Write("\r\n", 2);
  }
}

// A write, seek or close that fails raises a CFileException out of here: the
// file is closed on the way out, keeps what was written, nothing is stored and
// the dialog stays; the framework reports the error.
void CUserListDialog::OnWriteConfig() {
  CString path, message;
  m_configPathEdit.GetWindowText(path);
  if (path.IsEmpty()) {
    AfxMessageBox(IDS_FILENAME_EMPTY, MB_OK | MB_ICONERROR);
    return;
  }

  CFile file;
  CFileException error;
  if (m_useExistingFile) {
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive | CFile::modeNoTruncate, &error)) {
      if (error.m_cause == CFileException::fileNotFound) {
        message.Format(IDS_FILE_DOES_NOT_EXIST, path);
        AfxMessageBox(message, MB_OK);
        return;
      }
      message.Format(IDS_COULD_NOT_OPEN, path);
      // Yes stores the path and ends the dialog without writing anything.
      if (AfxMessageBox(message, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
      StoreAndEnd(path);
      return;
    }
    // With an empty list the file is opened and closed unchanged and no success is shown, but the
    // path is still stored.
    const bool wrote = m_userList.GetItemCount() > 0;
    if (wrote) WriteUserLines(file, true);
    // Closed before success is told: a close that fails is the write's failure.
    file.Close();
    if (wrote) AfxMessageBox(IDS_CREATION_SUCCEEDED, MB_OK | MB_ICONINFORMATION);
  } else {
    // This first open, without modeCreate, only tests whether the file can be opened so that
    // overwriting can be confirmed; declining leaves the file untouched.
    if (file.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error) &&
        AfxMessageBox(IDS_OVERWRITE_QUESTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      file.Close();
      return;
    }
    if (file.IsOpen()) file.Close();
    // modeCreate truncates an existing file, so the new file holds only the default block and the
    // user lines.
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
      message.Format(IDS_OPEN_ERROR, path);
      AfxMessageBox(message, MB_OK | MB_ICONERROR);
      return;
    }
    CString block;
    block.LoadString(IDS_DEFAULT_BLOCK);
    WriteText(file, block);
    WriteUserLines(file, false);
    file.Close();
    AfxMessageBox(IDS_CREATION_SUCCEEDED, MB_OK | MB_ICONINFORMATION);
  }
  StoreAndEnd(path);
}

// The result of storing is ignored; the dialog ends even if the registry could not be written.
void CUserListDialog::StoreAndEnd(const CString& path) {
  StoreConfigPath(path);
  EndDialog(0);
}

void CUserListDialog::OnHelpButton() { WinHelp(HELP_CONTEXT_USER_LIST, HELP_CONTEXT); }

// F1 shows the same help topic as the Help button; TRUE marks the request as handled.
BOOL CUserListDialog::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}
