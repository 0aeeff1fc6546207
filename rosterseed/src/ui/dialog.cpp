/*
 * CDialog builds fresh control states from its template on each DoModal and keeps them until the
 * next. It lets the host run it until EndDialog sets m_ended. Every user action goes through
 * Dispatch, which ignores actions after the end. The dialog's map is tried first, then the
 * application's, then the standard handlers.
 */
#include "ui/dialog.h"

#include <stdexcept>
#include <string>

#include "ui/dialog_host.h"
#include "ui/file_exception.h"
#include "ui/win_app.h"

CDialog::CDialog(UINT templateId, CWnd*) : m_template(AfxFindDialogTemplate(templateId)) {
  // Constructing a dialog whose template ID is not registered fails at once.
  if (!m_template) throw std::logic_error("no dialog template " + std::to_string(templateId));
  m_frame.text = m_template->caption;
  m_frame.width = m_template->columns;
  m_frame.height = m_template->rows;
  Attach(&m_frame);
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
  DialogHost* host = AfxGetDialogHost();
  if (!host) return -1;
  // Earlier controls and handles are dropped, so nothing from a previous run carries over.
  m_controls.clear();
  m_handles.clear();
  for (const ControlTemplate& t : m_template->controls) {
    auto c = std::make_unique<ControlState>();
    c->id = t.id;
    c->kind = t.kind;
    // Edit fields and list views start empty; only other kinds show their template caption.
    c->text = t.kind == ControlKind::edit || t.kind == ControlKind::listView ? std::string() : t.caption;
    c->x = t.x;
    c->y = t.y;
    c->width = t.width;
    c->height = t.height;
    m_controls.push_back(std::move(c));
  }
  m_frame.text = m_template->caption;
  m_ended = false;
  m_result = 0;
  host->OpenDialog(*this);
  // The destructor makes CloseDialog run even when OnInitDialog or RunModal throws.
  struct WindowCloser {
    DialogHost* host;
    CDialog* dialog;
    ~WindowCloser() { host->CloseDialog(*dialog); }
  } closer{host, this};
  OnInitDialog();
  // A dialog ended inside OnInitDialog never enters the host's loop.
  if (!m_ended) host->RunModal(*this);
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  // Always TRUE, so OnOK ends the dialog unless an exchange throws.
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (ControlState* c = FindControl(id)) c->checked = check == BST_CHECKED;
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  ControlState* c = FindControl(id);
  return c && c->checked ? BST_CHECKED : BST_UNCHECKED;
}

std::vector<ControlState*> CDialog::Controls() const {
  std::vector<ControlState*> all;
  for (const auto& c : m_controls) all.push_back(c.get());
  return all;
}

ControlState* CDialog::FindControl(int id) const {
  // Static controls all share this ID, so they can never be found or addressed.
  if (id == IDC_STATIC) return nullptr;
  for (const auto& c : m_controls) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

CWnd* CDialog::GetDlgItem(int id) const {
  ControlState* c = FindControl(id);
  if (!c) return nullptr;
  // Each ID keeps one CWnd, re-attached on every call, so repeated calls return the same pointer.
  std::unique_ptr<CWnd>& handle = m_handles[id];
  if (!handle) handle = std::make_unique<CWnd>();
  handle->Attach(c);
  return handle.get();
}

void CDialog::SendButtonClick(int id) {
  ControlState* c = FindControl(id);
  // Clicks on unknown or disabled buttons are dropped.
  if (!c || !c->enabled) return;
  Dispatch(&CDialog::RouteCommand, id);
}

void CDialog::SendCommand(int id) { Dispatch(&CDialog::RouteCommand, id); }

void CDialog::SendClose() { Dispatch(&CDialog::RouteClose, 0); }

void CDialog::SendHelp() { Dispatch(&CDialog::RouteHelp, 0); }

void CDialog::Dispatch(void (CDialog::*route)(int), int id) {
  if (m_ended) return;
  try {
    (this->*route)(id);
  } catch (const CException& e) {
    e.ReportError();
  }
}

void CDialog::RouteCommand(int id) {
  if (OnCmdMsg(WM_COMMAND, BN_CLICKED, id)) return;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(WM_COMMAND, BN_CLICKED, id)) return;
  // IDOK and IDCANCEL reach the standard handlers only when neither map handled them.
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  }
}

void CDialog::RouteClose(int) {
  if (!OnCmdMsg(WM_CLOSE, 0, 0)) OnClose();
}

void CDialog::RouteHelp(int) {
  HELPINFO info;
  BOOL handled = FALSE;
  // Without a WM_HELP entry in the map, the base OnHelpInfo runs and does nothing.
  if (!OnCmdMsg(WM_HELP, 0, 0, &info, &handled)) OnHelpInfo(&info);
}

void CDialog::OnClose() { RouteCommand(IDCANCEL); }

BOOL CDialog::OnHelpInfo(HELPINFO*) { return FALSE; }

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  ControlState* c = dx->m_pDlgWnd->FindControl(id);
  // A control named in DoDataExchange but absent from the template is a programming error, not a
  // user one.
  if (!c) throw std::logic_error("no control " + std::to_string(id) + " in the dialog template");
  control.Attach(c);
}
