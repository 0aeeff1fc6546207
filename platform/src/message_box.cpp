/*
 * Shows a message box through a presenter that can be replaced, falling back to the system's box;
 * where no window can be shown, the box is written to standard error with a cautious answer. The
 * presenter is one global kept under a mutex. messageBox copies it under the lock and calls the
 * copy outside it, so a presenter may itself call messageBox or setMessageBoxPresenter without
 * deadlock.
 */
#include "platform/message_box.h"

#include <mutex>
#include <utility>

#include "system.h"

namespace platform {
namespace {

std::mutex gPresenterMutex;
MessageBoxPresenter gPresenter;

}  // namespace

int writeMessageBoxToStandardError(const std::string& text, const std::string& caption, unsigned flags) {
  std::string block = caption;
  block += '\n';
  block += text;
  // The block always ends with the text's newline and then one empty line: caption "C" and text
  // "T" give "C\nT\n\n".
  if (block.empty() || block.back() != '\n') block += '\n';
  block += '\n';
  system::writeStandardErrorBytes(block);
  return cautiousAnswer(flags);
}

int cautiousAnswer(unsigned flags) noexcept {
  // Picks the answer that commits to nothing: Cancel where it is offered, Abort for
  // Abort/Retry/Ignore, No for Yes/No, and otherwise OK.
  switch (flags & kMbTypeMask) {
    case kMbOkCancel:
    case kMbYesNoCancel:
    case kMbRetryCancel: return kIdCancel;
    case kMbAbortRetryIgnore: return kIdAbort;
    case kMbYesNo: return kIdNo;
    default: return kIdOk;
  }
}

int messageBox(const std::string& text, const std::string& caption, unsigned flags) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard<std::mutex> lock(gPresenterMutex);
    presenter = gPresenter;
  }
  return presenter ? presenter(text, caption, flags) : system::showMessageBox(text, caption, flags);
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard<std::mutex> lock(gPresenterMutex);
  gPresenter = std::move(presenter);
}

}  // namespace platform
