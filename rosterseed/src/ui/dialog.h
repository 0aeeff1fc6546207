// Modal dialogs built from a template.
//
// DoModal creates the controls from the template, runs OnInitDialog, then lets
// the current DialogHost run the dialog until EndDialog is called. The host
// reports what the user does through the Send* functions, which route the
// message through the dialog's message map (then the application's, for
// commands) or to the standard handling. A framework exception that escapes a
// handler is reported in a message box and the dialog goes on.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();      // standard accept: UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();  // standard cancel: EndDialog(IDCANCEL)
  // Whether the standard cancel command can end this dialog, so that a host
  // offers Esc only where it does something. True unless OnCancel is replaced
  // by one that keeps the dialog open.
  virtual bool CancelEnds() const { return true; }
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  CWnd* GetDlgItem(int id) const;

  // The controls in tab order, and the template; for hosts.
  const DialogTemplate& Template() const { return *m_template; }
  std::vector<ControlState*> Controls() const;
  ControlState* FindControl(int id) const;
  bool IsEnded() const noexcept { return m_ended; }
  int Result() const noexcept { return m_result; }

  // What the user did, as the host reports it.
  void SendButtonClick(int id);  // a click on an enabled button
  void SendCommand(int id);      // a standard command: IDOK (Enter), IDCANCEL (Esc)
  void SendClose();              // the close request
  void SendHelp();               // the help key

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  // Standard handling of the close request: the standard cancel command.
  void OnClose();
  BOOL OnHelpInfo(HELPINFO* info);

 private:
  void Dispatch(void (CDialog::*route)(int), int id);
  void RouteCommand(int id);
  void RouteClose(int);
  void RouteHelp(int);

  const DialogTemplate* m_template;
  std::vector<std::unique_ptr<ControlState>> m_controls;
  bool m_ended = false;
  int m_result = 0;
  ControlState m_frame;                                    // the dialog's own window
  mutable std::map<int, std::unique_ptr<CWnd>> m_handles;  // made by GetDlgItem
};
