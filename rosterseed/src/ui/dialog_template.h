// Dialog templates and the state of the controls built from them.
//
// A template lists a dialog's controls in tab order. Positions are terminal
// cells inside the dialog's frame; the size in dialog units is kept for
// reference. The state of each control lives in one ControlState, which the
// framework's window objects reach by handle and the host draws.
#pragma once

#include <string>
#include <vector>

#include "ui/afx_types.h"

enum class ControlKind {
  pushButton,
  defPushButton,  // push button with the default-button style
  edit,           // one line, scrolling horizontally
  label,          // static text
  radioButton,    // not automatic: the program sets its check mark
  listView,       // report view, one column, single selection
  groupBox,
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  std::string caption;
  int x, y, width, height;
};

struct DialogTemplate {
  UINT id;
  std::string caption;
  int widthDlu, heightDlu;  // as the dialog was designed
  int columns, rows;        // in terminal cells, inside the frame
  bool systemMenu;          // offers a close request
  std::vector<ControlTemplate> controls;
};

struct ListColumn {
  std::string heading;
  int format = LVCFMT_LEFT;
  int width = 0;
};

struct ControlState {
  int id = IDC_STATIC;
  ControlKind kind = ControlKind::label;
  std::string text;  // caption, or what an edit field holds
  bool enabled = true;
  bool checked = false;
  int x = 0, y = 0, width = 0, height = 0;
  // List views only.
  std::vector<ListColumn> columns;
  std::vector<std::string> items;
  int selected = -1;  // the selected item, -1 for none
};

// Registers the program's dialog templates; they must outlive every dialog.
void AfxSetDialogTemplates(const DialogTemplate* templates, std::size_t count);
const DialogTemplate* AfxFindDialogTemplate(UINT id);
