/*
 * Holds the single current host and makes it the platform's message-box presenter; clearing the
 * host also clears the presenter.
 */
#include "ui/dialog_host.h"

#include "platform/message_box.h"

namespace {
DialogHost* gHost = nullptr;
}

void AfxSetDialogHost(DialogHost* host) {
  gHost = host;
  if (host) {
    platform::setMessageBoxPresenter(
        [host](const std::string& text, const std::string& caption, unsigned flags) {
          return host->MessageBox(text, caption, flags);
        });
  } else {
    platform::setMessageBoxPresenter({});
  }
}

DialogHost* AfxGetDialogHost() { return gHost; }
