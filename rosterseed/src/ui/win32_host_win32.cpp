/*
 * Runs framework dialogs as system dialog windows made from resources, kept on a stack of open
 * windows with the innermost last. OpenDialog creates the hidden window, RunModal shows it over
 * its disabled owner and pumps messages until the dialog ends, and CloseDialog destroys it, so the
 * calls go open, run, close on the innermost dialog. The dialog procedure finds the CDialog stored
 * with the window and passes messages to Handle, which reads the controls into ControlState, runs
 * the handler and shows the result back. A handler's exception is parked and rethrown from
 * RunModal.
 */
#include "ui/win32_host.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"

namespace {

// The host the dialog procedure routes to. The constructor sets it, and the destructor clears it
// only while it still points at that host.
Win32Host* gWin32Host = nullptr;

// A handler's exception must not unwind through the system's frames: it is kept
// here, ends the modal loops, and is raised again where the dialog was run.
std::exception_ptr gPendingException;

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // At WM_INITDIALOG, lParam is the CDialog pointer given to CreateDialogParamW. Storing it in the
  // window's user slot lets every later message find its dialog.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    return TRUE;  // the first tab stop takes the focus
  }
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  // Messages that come before WM_INITDIALOG, or when no host is set, get the default processing.
  if (!dialog || !gWin32Host) return FALSE;
  return gWin32Host->Handle(*dialog, window, message, wParam, lParam);
}

std::wstring WindowText(HWND window) {
  // The buffer has room for the reported length plus the NUL. It is then cut to the count
  // GetWindowTextW copied, which is 0 on failure.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

std::wstring ListItemText(HWND list, int item) {
  std::wstring text(256, L'\0');
  // The text length is unknown, so the buffer doubles until the returned length leaves room to
  // spare. With 256 characters a 255-character result may have been cut, so the loop tries again
  // with 512.
  for (;;) {
    LVITEMW lv{};
    lv.iSubItem = 0;
    lv.pszText = &text[0];
    lv.cchTextMax = static_cast<int>(text.size());
    auto length =
        static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&lv)));
    if (length + 1 < text.size()) {
      text.resize(length);
      return text;
    }
    text.assign(text.size() * 2, L'\0');
  }
}

// Puts the framework's list (columns, items in order, the selection) into the list view.
void ShowList(HWND list, const ControlState& state) {
  for (std::size_t i = 0; i < state.columns.size(); ++i) {
    const ListColumn& column = state.columns[i];
    LVCOLUMNW lv{};
    lv.mask = LVCF_WIDTH;
    // A column is inserted only where the view has none at that index. An existing column keeps
    // its heading and format and only gets a new width when its width differs.
    if (!SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&lv))) {
      std::wstring heading = WidenText(column.heading);
      lv.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
      lv.fmt = column.format;
      lv.cx = column.width;
      lv.pszText = &heading[0];
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&lv));
    } else if (lv.cx != column.width) {
      SendMessageW(list, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(column.width, 0));
    }
  }

  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // Items are rebuilt only when their count or any text differs; an unchanged list is left as it
  // is.
  bool same = count == static_cast<int>(state.items.size());
  for (int i = 0; same && i < count; ++i)
    same = ListItemText(list, i) == WidenText(state.items[static_cast<std::size_t>(i)]);
  if (!same) {
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < state.items.size(); ++i) {
      std::wstring text = WidenText(state.items[i]);
      LVITEMW lv{};
      lv.mask = LVIF_TEXT;
      lv.iItem = static_cast<int>(i);
      lv.pszText = &text[0];
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lv));
    }
  }

  // LVM_GETNEXTITEM from -1 finds the first selected item, or -1. On a mismatch, index -1
  // deselects every item, then the framework's selection is selected and focused; a selection of
  // -1 leaves none.
  if (static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) !=
      state.selected) {
    LVITEMW lv{};
    lv.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lv));
    if (state.selected >= 0) {
      lv.state = lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(list, LVM_SETITEMSTATE, state.selected, reinterpret_cast<LPARAM>(&lv));
    }
  }
}

// Centres a dialog over its owner, or over the work area when it has none, as the
// framework's dialogs open; the templates give no position.
void CenterWindow(HWND window, HWND owner) {
  RECT frame{}, area{}, work{};
  // If either rectangle cannot be read, the window stays where the system put it.
  if (!GetWindowRect(window, &frame) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return;
  if (!owner || !GetWindowRect(owner, &area)) area = work;
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  // The window is clamped into the work area, with the right and bottom edges applied first, so a
  // window larger than the area is pinned to its top-left. For example, with an area 1000 wide
  // from 0 and a window 1200 wide: x = min(-100, -200) = -200, then max(0, -200) = 0.
  x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
  y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One Tab stop for each group of radio buttons, on its checked button (the
// first when none is checked), as the system keeps it for automatic radio
// buttons: Tab reaches the group once, whichever mode is chosen.
void KeepOneTabStopPerRadioGroup(CDialog& dialog, HWND window) {
  std::vector<std::pair<HWND, bool>> group;  // the buttons, and whether each is checked
  auto settle = [&group] {
    bool anyChecked = false;
    for (const auto& button : group) anyChecked = anyChecked || button.second;
    for (std::size_t i = 0; i < group.size(); ++i) {
      // If the second button is checked, only it keeps WS_TABSTOP; if none is checked, the first
      // button keeps it.
      const bool stop = anyChecked ? group[i].second : i == 0;
      const LONG style = GetWindowLongW(group[i].first, GWL_STYLE);
      const LONG wanted = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG>(WS_TABSTOP));
      if (wanted != style) SetWindowLongW(group[i].first, GWL_STYLE, wanted);
    }
    group.clear();
  };
  for (ControlState* c : dialog.Controls()) {
    // A control that is not a radio button, or that has no window, ends the current group.
    HWND control = c->kind == ControlKind::radioButton ? GetDlgItem(window, c->id) : nullptr;
    if (!control) {
      settle();
      continue;
    }
    // WS_GROUP on a radio button starts a new group, which settles the one before it.
    if (GetWindowLongW(control, GWL_STYLE) & WS_GROUP) settle();
    group.emplace_back(control, c->checked);
  }
  settle();
}

}  // namespace

std::wstring WidenText(const std::string& utf8) {
  // Empty text returns early because the conversion functions fail on a zero length.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  // The first call measures the output length and the second fills a buffer of that size. The
  // input length is given explicitly, so no NUL is written into the string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], length);
  return wide;
}

std::string NarrowText(const std::wstring& utf16) {
  if (utf16.empty()) return std::string();
  const int size = static_cast<int>(utf16.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, &narrow[0], length, nullptr, nullptr);
  return narrow;
}

// A second Win32Host takes over gWin32Host, and the first one's destructor then leaves gWin32Host
// as it is.
Win32Host::Win32Host() {
  gWin32Host = this;
  AfxSetDialogHost(this);
}

Win32Host::~Win32Host() {
  AfxSetDialogHost(nullptr);
  if (gWin32Host == this) gWin32Host = nullptr;
}

HWND Win32Host::ActiveWindow() const { return m_open.empty() ? nullptr : m_open.back().window; }

// The owner is the innermost open dialog, so nested dialogs stack over one another. Creation sends
// WM_INITDIALOG, which stores &dialog with the window.
void Win32Host::OpenDialog(CDialog& dialog) {
  const UINT id = dialog.Template().id;
  // The template has no WS_VISIBLE: the window shows once OnInitDialog has set it up.
  HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), ActiveWindow(),
                                   DialogProcedure, reinterpret_cast<LPARAM>(&dialog));
  if (!window) throw std::runtime_error("no dialog resource " + std::to_string(id));
  // The window is pushed only after creation succeeds, so m_open holds only windows that exist.
  m_open.push_back({&dialog, window});
}

void Win32Host::CloseDialog(CDialog& dialog) {
  // Only the innermost dialog can be closed; a request for any other dialog is ignored.
  if (m_open.empty() || m_open.back().dialog != &dialog) return;
  DestroyWindow(m_open.back().window);
  m_open.pop_back();
}

void Win32Host::RunModal(CDialog& dialog) {
  // Only the innermost open dialog can be run, so OpenDialog must come first.
  if (m_open.empty() || m_open.back().dialog != &dialog) return;
  HWND window = m_open.back().window;
  HWND owner = GetWindow(window, GW_OWNER);
  ShowControls(dialog, window);
  CenterWindow(window, owner);
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  // WM_NEXTDLGCTL with TRUE in lParam moves the focus to the given control, here the first tab
  // stop.
  if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE))
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);

  MSG message;
  while (!dialog.IsEnded() && !gPendingException) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; either one stops this dialog.
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
      break;
    }
    if (got == -1) break;
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // A loop left by WM_QUIT, an error or a pending exception ends the dialog with -1.
  if (!dialog.IsEnded()) dialog.EndDialog(-1);
  // The owner is enabled before this window goes, so that it becomes active again.
  if (owner) EnableWindow(owner, TRUE);
  // The window is hidden here, not destroyed; CloseDialog destroys it later.
  ShowWindow(window, SW_HIDE);
  if (gPendingException) {
    std::exception_ptr pending = gPendingException;
    gPendingException = nullptr;
    // The exception leaves RunModal. If it reaches an outer dialog's Handle, it is parked again
    // and ends that dialog's loop as well.
    std::rethrow_exception(pending);
  }
}

INT_PTR Win32Host::Handle(CDialog& dialog, HWND window, UINT message, WPARAM wParam, LPARAM) {
  // Once the dialog has ended, further messages get the default processing.
  if (dialog.IsEnded()) return FALSE;
  try {
    switch (message) {
      case WM_COMMAND: {
        // Button clicks, and Enter or Esc as the dialog manager turns them into commands.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        const int id = LOWORD(wParam);
        // The controls are read before every handler so that it sees the user's current text and
        // selection.
        ReadControls(dialog, window);
        // A click on a control the framework knows goes to that control's handler. IDOK and
        // IDCANCEL with no such control, as from Enter and Esc, go as commands, and other ids are
        // dropped.
        if (dialog.FindControl(id)) {
          dialog.SendButtonClick(id);
        } else if (id == IDOK || id == IDCANCEL) {
          dialog.SendCommand(id);
        }
        break;
      }
      case WM_CLOSE:
        ReadControls(dialog, window);
        dialog.SendClose();
        break;
      case WM_HELP:
        ReadControls(dialog, window);
        dialog.SendHelp();
        break;
      default: return FALSE;
    }
    // The handler's changes are shown back unless the handler ended the dialog.
    if (!dialog.IsEnded()) ShowControls(dialog, window);
  } catch (...) {
    gPendingException = std::current_exception();
  }
  // Every message routed this far counts as handled, even when a handler threw.
  return TRUE;
}

void Win32Host::ReadControls(CDialog& dialog, HWND window) {
  for (ControlState* c : dialog.Controls()) {
    if (c->id == IDC_STATIC) continue;
    HWND control = GetDlgItem(window, c->id);
    if (!control) continue;
    if (c->kind == ControlKind::edit) {
      c->text = NarrowText(WindowText(control));
    } else if (c->kind == ControlKind::listView) {
      c->selected =
          static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
  }
}

void Win32Host::ShowControls(CDialog& dialog, HWND window) {
  for (ControlState* c : dialog.Controls()) {
    if (c->id == IDC_STATIC) continue;
    HWND control = GetDlgItem(window, c->id);
    if (!control) continue;
    if (c->kind == ControlKind::listView) {
      ShowList(control, *c);
    } else {
      std::wstring text = WidenText(c->text);
      // The text is set only when it differs, so the window is not rewritten with the same text on
      // every message. Radio buttons take their caption from here too.
      if (WindowText(control) != text) SetWindowTextW(control, text.c_str());
    }
    if (c->kind == ControlKind::radioButton) {
      const WPARAM check = c->checked ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(control, BM_GETCHECK, 0, 0)) != check)
        SendMessageW(control, BM_SETCHECK, check, 0);
    }
    if ((IsWindowEnabled(control) != FALSE) != c->enabled) EnableWindow(control, c->enabled ? TRUE : FALSE);
  }
  // This runs after the check marks are set, because the Tab stop follows the checked button.
  KeepOneTabStopPerRadioGroup(dialog, window);
}

bool Win32Host::MeasureClient(const ControlState& control, int& width, int& height) {
  for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
    // Searches from the innermost open dialog for the one that owns this very ControlState, then
    // measures the client area of that control's window.
    if (it->dialog->FindControl(control.id) != &control) continue;
    RECT client{};
    if (!GetClientRect(GetDlgItem(it->window, control.id), &client)) return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
  }
  return false;
}

int Win32Host::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return MessageBoxW(ActiveWindow(), WidenText(text).c_str(), WidenText(caption).c_str(), flags);
}

std::string Win32Host::ChooseFile(const FileChooserRequest& request) {
  std::wstring file = WidenText(request.fileName);
  file.resize(32768, L'\0');  // the longest path the system takes, and the NUL
  // The framework's filters separate their parts with '|'; the system's with NUL.
  std::wstring filter = WidenText(request.filter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  // The system's filter list ends in a double NUL, so "Text|*.txt" becomes Text, NUL, *.txt, NUL,
  // NUL.
  filter.append(2, L'\0');
  const std::wstring extension = WidenText(request.defaultExtension);

  OPENFILENAMEW chooser{};
  chooser.lStructSize = sizeof(chooser);
  chooser.hwndOwner = ActiveWindow();
  chooser.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  chooser.lpstrFile = &file[0];
  chooser.nMaxFile = static_cast<DWORD>(file.size());
  chooser.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // OFN_EXPLORER is always added to the caller's flags.
  chooser.Flags = request.flags | OFN_EXPLORER;
  const BOOL chosen = request.openFile ? GetOpenFileNameW(&chooser) : GetSaveFileNameW(&chooser);
  if (!chosen) return std::string();
  // c_str() cuts the buffer at its first NUL, leaving only the chosen path.
  return NarrowText(file.c_str());
}

bool Win32Host::ShowHelp(const std::string& helpFile, DWORD data, UINT command) {
  return WinHelpW(ActiveWindow(), WidenText(helpFile).c_str(), command, data) != FALSE;
}
