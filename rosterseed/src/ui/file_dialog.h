// CFileDialog: the file chooser. The host shows it; nothing chosen gives an
// empty path.
#pragma once

#include "ui/cstring.h"
#include "ui/dialog_host.h"

class CWnd;

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);

  // IDOK when a file was chosen, IDCANCEL otherwise.
  virtual INT_PTR DoModal();
  CString GetPathName() const { return m_path; }

  const FileChooserRequest& Request() const { return m_request; }

 private:
  FileChooserRequest m_request;
  CString m_path;
};
