// Message boxes on Windows without the test switch: a box the system cannot show
// (no desktop, as under Wine without a display) still reaches standard error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_box.h"
#include "suite_test/scoped_environment.h"

namespace {

using namespace platform;

TEST(MessageBoxWin32Test, BoxWithoutADesktopFallsBackToStandardError) {
  // With a display the system's box would wait for an answer.
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') GTEST_SKIP() << "a display is present";
  suite_test::ScopedEnvironment systemBoxes("VANTORA_MESSAGE_BOX", "");
  testing::internal::CaptureStderr();
  const int answer = messageBox(
      "Gr\xc3\xbc\xc3\x9f"
      "e",
      "Caption", kMbYesNo | kMbSystemModal);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Caption\nGr\xc3\xbc\xc3\x9f"
            "e\n\n");
  EXPECT_EQ(answer, kIdNo);
}

}  // namespace
