/*
 * Stands in for a user when the program's dialogs run under test. The builder methods only queue
 * work: steps go into one deque, answers into another and file-chooser results into a third.
 * Nothing runs until the framework calls RunModal. RunModal pops steps and applies them to the
 * open dialog until that dialog ends. MessageBox records every box and returns the next queued
 * answer, and ChooseFile returns the next queued path. The constructor installs this object as the
 * framework's dialog host and the destructor removes it, so the host serves the dialogs only
 * during its lifetime.
 */
#include "scripted_host.h"

#include <utility>

#include "platform/message_box.h"

ScriptedHost::ScriptedHost() { AfxSetDialogHost(this); }

ScriptedHost::~ScriptedHost() { AfxSetDialogHost(nullptr); }

// A missing control is noted as a problem instead of failing hard; the null result makes the
// calling step do nothing.
ControlState* ScriptedHost::control(CDialog& dialog, int id) {
  ControlState* c = dialog.FindControl(id);
  if (!c)
    m_problems.push_back("no control " + std::to_string(id) + " in \"" + dialog.Template().caption + "\"");
  return c;
}

ScriptedHost& ScriptedHost::Type(int id, const std::string& text) {
  m_steps.push_back([this, id, text](CDialog& d) {
    if (ControlState* c = control(d, id)) c->text = text;
  });
  return *this;
}

ScriptedHost& ScriptedHost::Click(int id) {
  m_steps.push_back([this, id](CDialog& d) {
    if (control(d, id)) d.SendButtonClick(id);
  });
  return *this;
}

ScriptedHost& ScriptedHost::Select(int id, int item) {
  m_steps.push_back([this, id, item](CDialog& d) {
    if (ControlState* c = control(d, id)) c->selected = item;
  });
  return *this;
}

ScriptedHost& ScriptedHost::Command(int id) {
  // Commands go straight to the dialog with no control lookup, so IDOK and IDCANCEL work even
  // where no such button exists.
  m_steps.push_back([id](CDialog& d) { d.SendCommand(id); });
  return *this;
}

ScriptedHost& ScriptedHost::Close() {
  m_steps.push_back([](CDialog& d) { d.SendClose(); });
  return *this;
}

ScriptedHost& ScriptedHost::HelpKey() {
  m_steps.push_back([](CDialog& d) { d.SendHelp(); });
  return *this;
}

ScriptedHost& ScriptedHost::Inspect(std::function<void(CDialog&)> check) {
  m_steps.push_back(std::move(check));
  return *this;
}

ScriptedHost& ScriptedHost::Answer(int answer) {
  m_answers.push_back(answer);
  return *this;
}

ScriptedHost& ScriptedHost::Choose(const std::string& path) {
  m_choices.push_back(path);
  return *this;
}

// All dialogs share one step queue. A step that opens another dialog makes the framework call this
// again for it, and that inner loop takes the following steps until the inner dialog ends.
void ScriptedHost::RunModal(CDialog& dialog) {
  while (!dialog.IsEnded()) {
    if (m_steps.empty()) {
      m_problems.push_back("the script ended while \"" + dialog.Template().caption + "\" was open");
      // The dialog is ended with -1 so a short script stops the run instead of looping forever.
      dialog.EndDialog(-1);
      return;
    }
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
  }
}

int ScriptedHost::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  m_boxes.push_back({text, caption, flags});
  // A box that offers only OK gets IDOK without using a queued answer, so scripts queue answers
  // only for real questions.
  if ((flags & platform::kMbTypeMask) == platform::kMbOk) return IDOK;
  if (m_answers.empty()) {
    m_problems.push_back("no answer for the box \"" + text + "\"");
    // With no answer queued, the result comes from platform::cautiousAnswer for these flags, after
    // the fault is noted.
    return platform::cautiousAnswer(flags);
  }
  int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

std::string ScriptedHost::ChooseFile(const FileChooserRequest&) {
  if (m_choices.empty()) {
    m_problems.push_back("no result for the file chooser");
    // With no choice queued, an empty path is returned after the fault is noted.
    return std::string();
  }
  std::string path = m_choices.front();
  m_choices.pop_front();
  return path;
}
