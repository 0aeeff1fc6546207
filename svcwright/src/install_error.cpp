/*
 * Reports an installation failure and ends the process. It builds the text "prefix systemText
 * (code)", clipped to kInstallErrorLimit - 1 characters, and the system text is what gets cut.
 * That text is shown in an error box, and the process then exits with the error code.
 */
#include "install_error.h"

#include <cstdint>
#include <cstdio>

#include "messages.h"
#include "platform/message_box.h"
#include "platform/process_exit.h"

namespace svcwright {

std::string formatInstallError(const std::string& prefix, const std::string& systemText,
                               platform::Win32Error code) {
  constexpr std::size_t maxLength = kInstallErrorLimit - 1;
  const std::string head = prefix + " ";
  // The code is printed as a signed 32-bit value, so a code with its top bit set appears negative.
  const std::string tail = " (" + std::to_string(static_cast<std::int32_t>(code)) + ")";
  // When the prefix and code alone exceed the limit, the code is dropped and the head is cut to
  // length.
  if (head.size() + tail.size() > maxLength) return head.substr(0, maxLength);
  // If the limit left 19 characters, head "Failed " (7) and tail " (5)" (4) would leave 8 for the
  // system text.
  const std::size_t room = maxLength - head.size() - tail.size();
  return head + systemText.substr(0, room) + tail;
}

std::string installErrorSystemText(platform::Win32Error code) {
  std::string text;
  // When the system has no text for the code, a fixed message naming the code in hex is used
  // instead.
  if (platform::systemMessage(code, text)) return text;
  char fallback[96];
  std::snprintf(fallback, sizeof fallback, "The system cannot find message text for message number 0x%X.\r\n",
                static_cast<unsigned>(code));
  return fallback;
}

void ReportInstallError(const char* prefix, platform::Win32Error code) {
  platform::messageBox(formatInstallError(prefix, installErrorSystemText(code), code), kCaption, kErrorFlags);
  platform::exitProcess(code);
}

}  // namespace svcwright
