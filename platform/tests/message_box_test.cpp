#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace {

using namespace platform;

TEST(MessageBoxTest, WithoutAWindowTheBoxGoesToStandardErrorAndGetsTheCautiousAnswer) {
  testing::internal::CaptureStderr();
  int answer = messageBox("Overwrite it?\r\n", "Caption", kMbYesNo | kMbIconQuestion);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nOverwrite it?\r\n\n");
  EXPECT_EQ(answer, kIdNo);
  EXPECT_EQ(cautiousAnswer(kMbOk), kIdOk);
  EXPECT_EQ(cautiousAnswer(kMbYesNoCancel | kMbIconWarning), kIdCancel);
}

TEST(MessageBoxTest, InstalledPresenterAnswersUntilRemoved) {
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
  testing::internal::GetCapturedStderr();
}

}  // namespace
