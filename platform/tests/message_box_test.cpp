#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "suite_test/scoped_environment.h"

namespace {

using namespace platform;

// With the test switch every system writes the box to standard error. (The capture
// reads back in text mode on Windows, so CR LF kept as given is checked where
// svcwright's error box is read through a pipe, and on POSIX.)
TEST(MessageBoxTest, UnderTheSwitchTheBoxGoesToStandardErrorAndGetsTheCautiousAnswer) {
  suite_test::ScopedEnvironment toStandardError("VANTORA_MESSAGE_BOX", "stderr");
  testing::internal::CaptureStderr();
  int answer = messageBox("Overwrite it?", "Caption", kMbYesNo | kMbIconQuestion);
  const int second = messageBox("Two\nlines", "Caption", kMbOkCancel | kMbSystemModal | kMbSetForeground);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nOverwrite it?\n\nCaption\nTwo\nlines\n\n");
  EXPECT_EQ(answer, kIdNo);
  EXPECT_EQ(second, kIdCancel);
  EXPECT_EQ(cautiousAnswer(kMbOk), kIdOk);
  EXPECT_EQ(cautiousAnswer(kMbYesNoCancel | kMbIconWarning), kIdCancel);
  EXPECT_EQ(cautiousAnswer(kMbAbortRetryIgnore), kIdAbort);
}

TEST(MessageBoxTest, InstalledPresenterAnswersUntilRemoved) {
  suite_test::ScopedEnvironment toStandardError("VANTORA_MESSAGE_BOX", "stderr");
  std::string seen;
  setMessageBoxPresenter([&](const std::string& text, const std::string& caption, unsigned flags) {
    seen = caption + "|" + text + "|" + std::to_string(flags);
    return static_cast<int>(kIdYes);
  });
  EXPECT_EQ(messageBox("t", "c", kMbYesNo), kIdYes);
  EXPECT_EQ(seen, "c|t|4");
  setMessageBoxPresenter(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(messageBox("t", "c", kMbYesNo), kIdNo);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "c\nt\n\n");
}

}  // namespace
