// Message boxes on Windows: MessageBoxW with no owner and the flags as given, or
// standard error under the test switch (VANTORA_MESSAGE_BOX=stderr) and when the
// system cannot show a box, so that no message is lost.
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "windows_support.h"
#include "system.h"

namespace platform {
namespace {

bool boxesGoToStandardError() {
  const char* chosen = std::getenv("VANTORA_MESSAGE_BOX");
  return chosen != nullptr && std::strcmp(chosen, "stderr") == 0;
}

}  // namespace

int system::showMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if (boxesGoToStandardError()) return writeMessageBoxToStandardError(text, caption, flags);
  const int answer = MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), flags);
  // 0, or -1 from the dialog under it, when the box could not be shown.
  if (answer <= 0) return writeMessageBoxToStandardError(text, caption, flags);
  return answer;
}

// Straight to the handle behind the C library's standard error, so its text mode does
// not turn LF into CR LF and the block reads the same as on POSIX.
void system::writeStandardErrorBytes(const std::string& bytes) {
  std::fflush(stderr);
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

}  // namespace platform
