// Message boxes.
//
// A program without a window shows a box by writing it to standard error, one
// block per box: the caption on a line of its own, then the text, then an empty
// line. Nobody can answer there, so a box that asks gets its cautious answer:
// No for Yes/No, Cancel where Cancel is offered, OK otherwise. A program with a
// user interface installs its own presenter with setMessageBoxPresenter.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Button sets and icons, with the system's values.
enum MessageBoxFlags : unsigned {
  MB_OK = 0x00000000u,
  MB_OKCANCEL = 0x00000001u,
  MB_ABORTRETRYIGNORE = 0x00000002u,
  MB_YESNOCANCEL = 0x00000003u,
  MB_YESNO = 0x00000004u,
  MB_RETRYCANCEL = 0x00000005u,
  MB_ICONERROR = 0x00000010u,
  MB_ICONQUESTION = 0x00000020u,
  MB_ICONWARNING = 0x00000030u,
  MB_ICONINFORMATION = 0x00000040u,
  MB_DEFBUTTON2 = 0x00000100u,
  MB_SYSTEMMODAL = 0x00001000u,
  MB_SETFOREGROUND = 0x00010000u,
  MB_TYPEMASK = 0x0000000Fu,
  MB_ICONMASK = 0x000000F0u,
};

// The answers, with the system's values.
enum MessageBoxResult : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

using MessageBoxPresenter =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Shows a box and returns the answer.
int messageBox(const std::string& text, const std::string& caption, unsigned flags);

// Replaces the presenter; an empty function restores the standard-error one.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// The answer a box gets when nobody can be asked.
int cautiousAnswer(unsigned flags) noexcept;

}  // namespace platform
