// CUserListDialog: the main dialog "Initialize Privileged User List". It holds
// the configuration file's path, the file mode and the user list, writes the
// file, stores its path as ConfigPath and ends.
#pragma once

#include "dialogs/resource.h"
#include "ui/dialog.h"

class CFile;

class CUserListDialog : public CDialog {
 public:
  enum { IDD = IDD_USER_LIST_DIALOG };
  explicit CUserListDialog(CWnd* parent = nullptr);

  CListCtrl m_userList;
  CButton m_removeButton;
  CButton m_addButton;
  CEdit m_configPathEdit;
  bool m_useExistingFile;  // true: "Use Existing File"; false: "Create/Overwrite File"

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Esc and the standard cancel command leave the dialog open.
  void OnCancel() override;
  bool CancelEnds() const override { return false; }

  // Sets the radio buttons from m_useExistingFile and adjusts the path field.
  void UpdateFileModeControls();

  void OnAddUser();
  void OnRemoveUser();
  void OnWriteConfig();
  void OnBrowse();
  void OnUseExistingFile();
  void OnCreateOverwriteFile();
  void OnClose();
  void OnHelpButton();
  BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  void WriteText(CFile& file, const CString& text);
  void WriteUserLines(CFile& file, bool seekToEndFirst);
  void StoreAndEnd(const CString& path);
};
