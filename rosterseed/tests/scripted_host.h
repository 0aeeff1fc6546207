// A dialog host that plays a script instead of a user: the steps act on
// whichever dialog is running, in order; message boxes take queued answers
// (boxes with only OK need none) and the file chooser takes queued results.
// Every box is recorded. A script that runs out while a dialog is open, or a
// question without a queued answer, is a fault noted in problems().
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_host.h"

class ScriptedHost : public DialogHost {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned flags;
  };

  ScriptedHost();  // installs itself as the host
  ~ScriptedHost() override;

  ScriptedHost& Type(int id, const std::string& text);
  ScriptedHost& Click(int id);
  ScriptedHost& Select(int id, int item);
  ScriptedHost& Command(int id);  // IDOK: Enter; IDCANCEL: Esc
  ScriptedHost& Close();
  ScriptedHost& HelpKey();
  // Runs `check` on the dialog that is open at this point.
  ScriptedHost& Inspect(std::function<void(CDialog&)> check);
  ScriptedHost& Answer(int answer);
  ScriptedHost& Choose(const std::string& path);

  const std::vector<Box>& boxes() const { return m_boxes; }
  const std::vector<std::string>& problems() const { return m_problems; }
  std::size_t unusedSteps() const { return m_steps.size(); }
  std::size_t unusedAnswers() const { return m_answers.size(); }

  void RunModal(CDialog& dialog) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  std::string ChooseFile(const FileChooserRequest& request) override;

 private:
  ControlState* control(CDialog& dialog, int id);

  std::deque<std::function<void(CDialog&)>> m_steps;
  std::deque<int> m_answers;
  std::deque<std::string> m_choices;
  std::vector<Box> m_boxes;
  std::vector<std::string> m_problems;
};
