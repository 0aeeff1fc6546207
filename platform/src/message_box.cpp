#include "platform/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex gPresenterMutex;
MessageBoxPresenter gPresenter;

int writeToStandardError(const std::string& text, const std::string& caption, unsigned flags) {
  std::string block = caption;
  block += '\n';
  block += text;
  if (block.empty() || block.back() != '\n') block += '\n';
  block += '\n';
  std::fwrite(block.data(), 1, block.size(), stderr);
  std::fflush(stderr);
  return cautiousAnswer(flags);
}

}  // namespace

int cautiousAnswer(unsigned flags) noexcept {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

int messageBox(const std::string& text, const std::string& caption, unsigned flags) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard<std::mutex> lock(gPresenterMutex);
    presenter = gPresenter;
  }
  return presenter ? presenter(text, caption, flags) : writeToStandardError(text, caption, flags);
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard<std::mutex> lock(gPresenterMutex);
  gPresenter = std::move(presenter);
}

}  // namespace platform
