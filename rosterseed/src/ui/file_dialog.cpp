/*
 * Copies the constructor's arguments into a chooser request, with null strings made empty, and has
 * the installed dialog host show it. The returned path decides the result.
 */
#include "ui/file_dialog.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd*) {
  m_request.openFile = openFileDialog != FALSE;
  m_request.defaultExtension = defaultExtension ? defaultExtension : "";
  m_request.fileName = fileName ? fileName : "";
  m_request.flags = flags;
  m_request.filter = filter ? filter : "";
}

INT_PTR CFileDialog::DoModal() {
  DialogHost* host = AfxGetDialogHost();
  // With no host installed the path stays empty, so DoModal gives IDCANCEL.
  m_path = host ? host->ChooseFile(m_request) : std::string();
  return m_path.IsEmpty() ? IDCANCEL : IDOK;
}
