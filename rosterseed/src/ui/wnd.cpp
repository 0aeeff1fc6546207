/*
 * Implements windows and controls as reads and writes on the ControlState that a CWnd is attached
 * to. Every operation goes through state(), which throws std::logic_error until Attach has
 * supplied a state. The list control keeps a single selected index in ControlState in step with
 * its inserts and deletes. Client size comes from the dialog host when it can measure the control,
 * and from the stored size otherwise.
 */
#include "ui/wnd.h"

#include <stdexcept>
#include <string>

#include "ui/dialog_host.h"
#include "ui/win_app.h"

ControlState* CWnd::state() const {
  if (!m_state) throw std::logic_error("window used before it was created");
  return m_state;
}

int CWnd::GetDlgCtrlID() const { return state()->id; }

void CWnd::GetWindowText(CString& text) const { text = state()->text; }

void CWnd::SetWindowText(const char* text) { state()->text = text ? text : ""; }

int CWnd::GetWindowTextLength() const { return static_cast<int>(state()->text.size()); }

BOOL CWnd::EnableWindow(BOOL enable) {
  // Returns the old disabled flag, so enabling a disabled window returns TRUE.
  bool wasDisabled = !state()->enabled;
  state()->enabled = enable != FALSE;
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return state()->enabled; }

void CWnd::GetClientRect(CRect* rect) const {
  rect->left = rect->top = 0;
  DialogHost* host = AfxGetDialogHost();
  // A host that measures the control sets right and bottom itself, and that takes precedence over
  // the stored size.
  if (host && host->MeasureClient(*state(), rect->right, rect->bottom)) return;
  // A list view's frame takes one cell on each side.
  int frame = state()->kind == ControlKind::listView ? 2 : 0;
  // Example: a list view 40 by 10 gives 38 by 8; a size at or below the frame gives 0.
  rect->right = state()->width > frame ? state()->width - frame : 0;
  rect->bottom = state()->height > frame ? state()->height - frame : 0;
}

void CWnd::WinHelp(DWORD data, UINT command) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(data, command);
}

UINT CButton::GetCheck() const { return state()->checked ? BST_CHECKED : BST_UNCHECKED; }

void CButton::SetCheck(UINT check) { state()->checked = check == BST_CHECKED; }

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width) {
  auto& columns = state()->columns;
  if (column < 0) return -1;
  // A column past the end is appended: with two columns, InsertColumn(5, ...) inserts at index 2
  // and returns 2.
  std::size_t at =
      static_cast<std::size_t>(column) < columns.size() ? static_cast<std::size_t>(column) : columns.size();
  ListColumn c;
  c.heading = heading ? heading : "";
  c.format = format;
  // A negative width, including the default -1, is stored as 0.
  c.width = width < 0 ? 0 : width;
  columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), c);
  return static_cast<int>(at);
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  auto& columns = state()->columns;
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return FALSE;
  columns[static_cast<std::size_t>(column)].width = width;
  return TRUE;
}

int CListCtrl::InsertItem(int item, const char* text) {
  ControlState* s = state();
  if (item < 0) return -1;
  int at = item < static_cast<int>(s->items.size()) ? item : static_cast<int>(s->items.size());
  s->items.insert(s->items.begin() + at, text ? text : "");
  // Keeps the selection on the same item: with item 2 selected, inserting at 1 makes it 3. No
  // selection (-1) never moves, because at is never negative.
  if (s->selected >= at) ++s->selected;
  return at;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  ControlState* s = state();
  // Only the item's own text is stored, so any subitem other than 0, or an index out of range,
  // gives an empty string.
  if (subItem != 0 || item < 0 || item >= static_cast<int>(s->items.size())) return CString();
  return CString(s->items[static_cast<std::size_t>(item)]);
}

int CListCtrl::GetItemCount() const { return static_cast<int>(state()->items.size()); }

int CListCtrl::GetNextItem(int start, UINT flags) const {
  ControlState* s = state();
  int count = static_cast<int>(s->items.size());
  // A negative start searches from 0; otherwise the search begins after start.
  for (int i = start < 0 ? 0 : start + 1; i < count; ++i) {
    // Without LVNI_SELECTED this returns the next index; with it only the selected index matches:
    // with three items and item 1 selected, start -1 gives 1 and start 1 gives -1.
    if (!(flags & LVNI_SELECTED) || i == s->selected) return i;
  }
  return -1;
}

BOOL CListCtrl::DeleteItem(int item) {
  ControlState* s = state();
  if (item < 0 || item >= static_cast<int>(s->items.size())) return FALSE;
  s->items.erase(s->items.begin() + item);
  // Deleting the selected item clears the selection; deleting an item before it shifts the index
  // down so it still names the same item.
  if (s->selected == item) {
    s->selected = -1;
  } else if (s->selected > item) {
    --s->selected;
  }
  return TRUE;
}
