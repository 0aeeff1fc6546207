#include "ui/newt_host.h"

#include <newt.h>
#include <slang.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/terminal_modes.h"
#include "ui/dialog.h"

namespace {

// Captions are shown without their mnemonic marks ("&Add" shows "Add").
std::string withoutMnemonic(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') out += '&';
      ++i;
      out += caption[i] == '&' ? std::string() : std::string(1, caption[i]);
      continue;
    }
    out += caption[i];
  }
  return out;
}

// Message texts end their lines in CR LF; the terminal wants LF alone.
std::string terminalText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The help line of a dialog: the keys it answers.
std::string dialogHelpLine(const CDialog& dialog) {
  std::string line = "  <Tab> next control  <Enter>/<Space> press";
  if (dialog.CancelEnds()) line += "  <Esc> cancel";
  return line + "  <F1> help";
}

// Takes in the terminal's new size: newt reads it, and S-Lang's screen is made
// anew at that size so that nothing is clipped to the old one.
// Each resize counts here, so a dialog under the one that saw it redraws too.
int g_screenGeneration = 0;

void takeInNewScreenSize() {
  newtResizeScreen(0);
  SLsmg_reinit_smg();
  ++g_screenGeneration;
}

// Whether the screen shows a window of `columns` x `rows` inside its frame, with
// the help line below it.
bool screenFits(int columns, int rows) {
  int screenColumns = 0, screenRows = 0;
  newtGetScreenSize(&screenColumns, &screenRows);
  return screenColumns >= columns + 2 && screenRows >= rows + 3;
}

// Below the size a window needs, says so instead of drawing it cut off, and
// waits until the terminal is large enough.
void waitForRoom(int columns, int rows) {
  if (screenFits(columns, rows)) return;
  while (!screenFits(columns, rows)) {
    newtCls();
    const std::string text = "Enlarge the terminal to at least " + std::to_string(columns + 2) + " x " +
                             std::to_string(rows + 3) + " characters.";
    newtDrawRootText(0, 0, text.c_str());
    newtRefresh();
    newtComponent form = newtForm(nullptr, nullptr, NEWT_FLAG_NOF12);
    newtFormAddHotKey(form, NEWT_KEY_RESIZE);
    newtComponent label = newtLabel(0, 0, "");
    newtFormAddComponent(form, label);
    newtExitStruct exit{};
    newtFormRun(form, &exit);
    newtFormDestroy(form);
    takeInNewScreenSize();
  }
  newtCls();
}

// One running dialog: its newt form and the link between components and controls.
// A resize of the terminal builds the window again, centred on the new screen.
class DialogForm {
 public:
  explicit DialogForm(CDialog& dialog) : m_dialog(dialog) {
    newtPushHelpLine(dialogHelpLine(dialog).c_str());
    build();
  }

  ~DialogForm() {
    tearDown();
    newtPopHelpLine();
  }

  void run() {
    while (!m_dialog.IsEnded()) {
      if (m_generation != g_screenGeneration) rebuild(false);
      push();
      newtExitStruct exit{};
      newtFormRun(m_form, &exit);
      pull();
      if (exit.reason == newtExitStruct::NEWT_EXIT_HOTKEY) {
        if (exit.u.key == NEWT_KEY_ESCAPE) m_dialog.SendCommand(IDCANCEL);
        if (exit.u.key == NEWT_KEY_F1) m_dialog.SendHelp();
        if (exit.u.key == NEWT_KEY_RESIZE) rebuild(true);
      } else if (exit.reason == newtExitStruct::NEWT_EXIT_COMPONENT) {
        auto it = m_controls.find(exit.u.co);
        if (it != m_controls.end()) m_dialog.SendButtonClick(it->second->id);
      }
    }
  }

 private:
  void build() {
    const DialogTemplate& t = m_dialog.Template();
    waitForRoom(t.columns, t.rows);
    newtRedrawHelpLine();
    newtCenteredWindow(t.columns, t.rows, t.caption.c_str());
    m_form = newtForm(nullptr, nullptr, NEWT_FLAG_NOF12);
    newtFormAddHotKey(m_form, NEWT_KEY_ESCAPE);
    newtFormAddHotKey(m_form, NEWT_KEY_F1);
    newtFormAddHotKey(m_form, NEWT_KEY_RESIZE);
    for (ControlState* c : m_dialog.Controls()) add(c);
    m_generation = g_screenGeneration;
  }

  void tearDown() {
    newtFormDestroy(m_form);
    newtPopWindow();
    m_order.clear();
    m_controls.clear();
    m_shownItems.clear();
  }

  // Draws the dialog again for the terminal's new size, keeping the focus;
  // `resized` when this form saw the resize itself.
  void rebuild(bool resized) {
    ControlState* focused = nullptr;
    auto it = m_controls.find(newtFormGetCurrent(m_form));
    if (it != m_controls.end()) focused = it->second;
    tearDown();
    if (resized) takeInNewScreenSize();
    // Windows under this one were restored where they stood; they redraw themselves.
    newtCls();
    build();
    for (auto& entry : m_order) {
      if (entry.second == focused) newtFormSetCurrent(m_form, entry.first);
    }
  }

  void add(ControlState* c) {
    newtComponent co = nullptr;
    const std::string caption = withoutMnemonic(c->text);
    switch (c->kind) {
      case ControlKind::label: co = newtLabel(c->x, c->y, caption.c_str()); break;
      case ControlKind::groupBox: {
        std::string line = "-- " + caption + " ";
        if (static_cast<int>(line.size()) < c->width)
          line.append(static_cast<std::size_t>(c->width) - line.size(), '-');
        co = newtLabel(c->x, c->y, line.c_str());
        break;
      }
      case ControlKind::pushButton:
      case ControlKind::defPushButton: co = newtCompactButton(c->x, c->y, caption.c_str()); break;
      case ControlKind::edit:
        co = newtEntry(c->x, c->y, c->text.c_str(), c->width, nullptr, NEWT_FLAG_SCROLL);
        break;
      case ControlKind::radioButton:
        // Each radio button stands alone: the program sets the check marks.
        co = newtRadiobutton(c->x, c->y, caption.c_str(), c->checked, nullptr);
        newtComponentAddCallback(co, &DialogForm::radioPressed, this);
        // Enter ends the form on the button, and run() clicks it as Space does.
        newtCheckboxSetFlags(co, NEWT_FLAG_RETURNEXIT, NEWT_FLAGS_SET);
        break;
      case ControlKind::listView:
        co = newtListbox(c->x, c->y, c->height, NEWT_FLAG_SCROLL | NEWT_FLAG_BORDER);
        newtListboxSetWidth(co, c->width);
        break;
    }
    m_order.push_back({co, c});
    m_controls[co] = c;
    newtFormAddComponent(m_form, co);
  }

  static void radioPressed(newtComponent co, void* data) {
    auto* self = static_cast<DialogForm*>(data);
    self->pull();
    self->m_dialog.SendButtonClick(self->m_controls[co]->id);
    self->push();
    newtRefresh();
  }

  // Draws the controls' state.
  void push() {
    for (auto& entry : m_order) {
      newtComponent co = entry.first;
      ControlState* c = entry.second;
      switch (c->kind) {
        case ControlKind::edit: {
          const char* shown = newtEntryGetValue(co);
          if (c->text != (shown ? shown : "")) newtEntrySet(co, c->text.c_str(), 1);
          break;
        }
        case ControlKind::radioButton: newtCheckboxSetValue(co, c->checked ? '*' : ' '); break;
        case ControlKind::listView: {
          if (m_shownItems[co] != c->items) {
            newtListboxClear(co);
            for (std::size_t i = 0; i < c->items.size(); ++i) {
              newtListboxAppendEntry(co, c->items[i].c_str(),
                                     reinterpret_cast<void*>(static_cast<std::intptr_t>(i + 1)));
            }
            m_shownItems[co] = c->items;
          }
          if (c->selected >= 0) newtListboxSetCurrent(co, c->selected);
          break;
        }
        default: break;
      }
      if (c->kind != ControlKind::label && c->kind != ControlKind::groupBox)
        newtComponentTakesFocus(co, c->enabled);
    }
  }

  // Takes in what the user changed: field texts and the list's highlighted item.
  void pull() {
    for (auto& entry : m_order) {
      newtComponent co = entry.first;
      ControlState* c = entry.second;
      if (c->kind == ControlKind::edit) {
        const char* value = newtEntryGetValue(co);
        c->text = value ? value : "";
      } else if (c->kind == ControlKind::listView) {
        c->selected = c->items.empty()
                          ? -1
                          : static_cast<int>(reinterpret_cast<std::intptr_t>(newtListboxGetCurrent(co))) - 1;
      }
    }
  }

  CDialog& m_dialog;
  newtComponent m_form;
  int m_generation = 0;
  std::vector<std::pair<newtComponent, ControlState*>> m_order;
  std::map<newtComponent, ControlState*> m_controls;
  std::map<newtComponent, std::vector<std::string>> m_shownItems;
};

struct BoxButton {
  const char* label;
  int answer;
};

std::vector<BoxButton> boxButtons(unsigned flags) {
  switch (flags & platform::kMbTypeMask) {
    case platform::kMbOkCancel: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case platform::kMbAbortRetryIgnore:
      return {{"Abort", platform::kIdAbort}, {"Retry", platform::kIdRetry}, {"Ignore", platform::kIdIgnore}};
    case platform::kMbYesNoCancel: return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case platform::kMbYesNo: return {{"Yes", IDYES}, {"No", IDNO}};
    case platform::kMbRetryCancel: return {{"Retry", platform::kIdRetry}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}

// The answer Esc gives, or 0 when the box has no way out but its buttons.
int escapeAnswer(unsigned flags) {
  switch (flags & platform::kMbTypeMask) {
    case platform::kMbOk: return IDOK;
    case platform::kMbOkCancel:
    case platform::kMbYesNoCancel:
    case platform::kMbRetryCancel: return IDCANCEL;
    default: return 0;
  }
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names{".."};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (it->is_directory(typeError)) name += '/';
    names.push_back(name);
  }
  std::sort(names.begin() + 1, names.end());
  return names;
}

}  // namespace

bool NewtHost::TerminalAvailable() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && term && *term && std::string(term) != "dumb";
}

NewtHost::NewtHost() {
  platform::recordTerminalModes();
  if (newtInit() != 0) {
    platform::restoreTerminalModes();
    throw std::runtime_error("the terminal cannot be driven");
  }
  platform::restoreTerminalModesOnSignals();
  newtCls();
  newtPushHelpLine("  <Tab> next control  <Enter>/<Space> press  <Esc> cancel");
}

NewtHost::~NewtHost() {
  newtPopHelpLine();
  newtFinished();
  platform::restoreTerminalModes();
}

void NewtHost::RunModal(CDialog& dialog) {
  DialogForm form(dialog);
  form.run();
}

int NewtHost::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  std::string shown = terminalText(text);
  int textWidth = 0, textHeight = 0;
  char* reflowed = newtReflowText(&shown[0], 60, 5, 5, &textWidth, &textHeight);
  const std::vector<BoxButton> buttons = boxButtons(flags);
  int buttonsWidth = 0;
  for (const auto& b : buttons) buttonsWidth += static_cast<int>(std::string(b.label).size()) + 4;
  const int width = std::max({textWidth, buttonsWidth, static_cast<int>(caption.size()) + 4}) + 2;
  const int height = textHeight + 2;

  // The help line names only the keys this box answers.
  std::string help = "  <Tab> next button  <Enter>/<Space> press";
  if (escapeAnswer(flags) == IDOK) help += "  <Esc> close";
  if (escapeAnswer(flags) == IDCANCEL) help += "  <Esc> cancel";
  newtPushHelpLine(help.c_str());
  int answer = 0;
  // Each pass draws the box centred on the screen as it is; a resize draws it again.
  while (answer == 0) {
    waitForRoom(width, height);
    newtRedrawHelpLine();
    newtCenteredWindow(width, height, caption.c_str());
    newtComponent form = newtForm(nullptr, nullptr, NEWT_FLAG_NOF12);
    newtFormAddHotKey(form, NEWT_KEY_ESCAPE);
    newtFormAddHotKey(form, NEWT_KEY_RESIZE);
    newtComponent body = newtTextbox(1, 0, textWidth, textHeight, 0);
    newtTextboxSetText(body, reflowed);
    newtFormAddComponent(form, body);
    std::map<newtComponent, int> answers;
    int x = (width - buttonsWidth) / 2;
    for (const auto& b : buttons) {
      newtComponent button = newtCompactButton(x, textHeight + 1, b.label);
      answers[button] = b.answer;
      newtFormAddComponent(form, button);
      x += static_cast<int>(std::string(b.label).size()) + 4;
    }
    bool resized = false;
    while (answer == 0 && !resized) {
      newtExitStruct exit{};
      newtFormRun(form, &exit);
      if (exit.reason == newtExitStruct::NEWT_EXIT_COMPONENT && answers.count(exit.u.co)) {
        answer = answers[exit.u.co];
      } else if (exit.reason == newtExitStruct::NEWT_EXIT_HOTKEY) {
        if (exit.u.key == NEWT_KEY_RESIZE) {
          resized = true;
        } else {
          answer = escapeAnswer(flags);
        }
      }
    }
    newtFormDestroy(form);
    newtPopWindow();
    if (resized) {
      // The dialog underneath redraws itself once the box is gone.
      takeInNewScreenSize();
      newtCls();
    }
  }
  std::free(reflowed);
  newtPopHelpLine();
  return answer;
}

// An open-file chooser: a path field over the listing of its folder. Enter on
// a folder opens it, on a file takes it; OK takes the field as it stands.
std::string NewtHost::ChooseFile(const FileChooserRequest& request) {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  std::string path = request.fileName.empty() ? folder + "/" : request.fileName;
  std::string result;
  bool done = false;
  while (!done) {
    newtCenteredWindow(64, 16, request.openFile ? "Open" : "Save As");
    newtComponent form = newtForm(nullptr, nullptr, NEWT_FLAG_NOF12);
    newtFormAddHotKey(form, NEWT_KEY_ESCAPE);
    newtComponent label = newtLabel(1, 0, "File name:");
    newtComponent field = newtEntry(12, 0, path.c_str(), 50, nullptr, NEWT_FLAG_SCROLL);
    newtComponent list = newtListbox(1, 2, 11, NEWT_FLAG_SCROLL | NEWT_FLAG_BORDER | NEWT_FLAG_RETURNEXIT);
    newtListboxSetWidth(list, 61);
    const std::vector<std::string> names = folderEntries(folder);
    for (std::size_t i = 0; i < names.size(); ++i) {
      newtListboxAppendEntry(list, names[i].c_str(),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(i + 1)));
    }
    newtComponent ok = newtCompactButton(18, 14, "OK");
    newtComponent cancel = newtCompactButton(36, 14, "Cancel");
    newtFormAddComponents(form, label, field, list, ok, cancel, nullptr);
    newtExitStruct exit{};
    newtFormRun(form, &exit);
    path = newtEntryGetValue(field);
    if (exit.reason == newtExitStruct::NEWT_EXIT_HOTKEY || exit.u.co == cancel) {
      done = true;
    } else if (exit.u.co == ok) {
      result = path;
      done = true;
    } else if (exit.u.co == list) {
      auto index = reinterpret_cast<std::intptr_t>(newtListboxGetCurrent(list)) - 1;
      const std::string& name = names[static_cast<std::size_t>(index)];
      std::string target = folder == "/" ? "/" + name : folder + "/" + name;
      if (name == "..") {
        folder = std::filesystem::path(folder).parent_path().string();
        if (folder.empty()) folder = "/";
        path = folder + "/";
      } else if (!name.empty() && name.back() == '/') {
        folder = target.substr(0, target.size() - 1);
        path = folder + "/";
      } else {
        result = target;
        done = true;
      }
    }
    newtFormDestroy(form);
    newtPopWindow();
  }
  return result;
}
