#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace {

using namespace platform;

TEST(MessageBoxTest, WithoutAWindowTheBoxGoesToStandardErrorAndGetsTheCautiousAnswer) {
  testing::internal::CaptureStderr();
  int answer = messageBox("Overwrite it?\r\n", "Caption", MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nOverwrite it?\r\n\n");
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(cautiousAnswer(MB_OK), IDOK);
  EXPECT_EQ(cautiousAnswer(MB_YESNOCANCEL | MB_ICONWARNING), IDCANCEL);
}

TEST(MessageBoxTest, InstalledPresenterAnswersUntilRemoved) {
  std::string seen;
  setMessageBoxPresenter([&](const std::string& text, const std::string& caption, unsigned flags) {
    seen = caption + "|" + text + "|" + std::to_string(flags);
    return static_cast<int>(IDYES);
  });
  EXPECT_EQ(messageBox("t", "c", MB_YESNO), IDYES);
  EXPECT_EQ(seen, "c|t|4");
  setMessageBoxPresenter(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(messageBox("t", "c", MB_YESNO), IDNO);
  testing::internal::GetCapturedStderr();
}

}  // namespace
