// Message boxes.
//
// Where the system has message boxes (Windows) a box is the system's own, with the
// flags as given. Where it has none (POSIX), or on Windows when the environment
// variable VANTORA_MESSAGE_BOX is "stderr" or the system cannot show the box (no
// desktop), the box is written to standard error, one block per box: the caption on
// a line of its own, then the text, then an empty line, byte for byte on every
// system. Nobody can answer there, so a box that asks gets its cautious answer:
// No for Yes/No, Cancel where Cancel is offered, OK otherwise. A program with a
// user interface of its own installs its presenter with setMessageBoxPresenter.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Button sets and icons, with the system's values.
enum MessageBoxFlags : unsigned {
  kMbOk = 0x00000000u,
  kMbOkCancel = 0x00000001u,
  kMbAbortRetryIgnore = 0x00000002u,
  kMbYesNoCancel = 0x00000003u,
  kMbYesNo = 0x00000004u,
  kMbRetryCancel = 0x00000005u,
  kMbIconError = 0x00000010u,
  kMbIconQuestion = 0x00000020u,
  kMbIconWarning = 0x00000030u,
  kMbIconInformation = 0x00000040u,
  kMbDefButton2 = 0x00000100u,
  kMbSystemModal = 0x00001000u,
  kMbSetForeground = 0x00010000u,
  kMbTypeMask = 0x0000000Fu,
  kMbIconMask = 0x000000F0u,
};

// The answers, with the system's values.
enum MessageBoxResult : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

using MessageBoxPresenter =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Shows a box and returns the answer.
int messageBox(const std::string& text, const std::string& caption, unsigned flags);

// Replaces the presenter; an empty function restores the system's.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// The answer a box gets when nobody can be asked.
int cautiousAnswer(unsigned flags) noexcept;

}  // namespace platform
