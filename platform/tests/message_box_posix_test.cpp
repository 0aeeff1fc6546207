// POSIX has no message boxes of its own: without a presenter every box goes to
// standard error, whatever the test switch says.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/message_box.h"

namespace {

using namespace platform;

TEST(MessageBoxPosixTest, WithoutAPresenterBoxesGoToStandardErrorWhateverTheSwitch) {
  for (const char* setting : {static_cast<const char*>(nullptr), "", "stderr", "window"}) {
    SCOPED_TRACE(setting ? setting : "unset");
    if (setting) {
      ::setenv("VANTORA_MESSAGE_BOX", setting, 1);
    } else {
      ::unsetenv("VANTORA_MESSAGE_BOX");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(messageBox("Text\r\n", "Caption", kMbRetryCancel), kIdCancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nText\r\n\n");
  }
  ::unsetenv("VANTORA_MESSAGE_BOX");
}

}  // namespace
