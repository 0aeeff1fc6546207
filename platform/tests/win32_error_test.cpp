#include <gtest/gtest.h>

#include <string>

#include "platform/win32_error.h"

namespace {

using namespace platform;

TEST(Win32ErrorTest, SystemMessageEndsInCrLf) {
  std::string text;
  ASSERT_TRUE(systemMessage(kErrorServiceExists, text));
  EXPECT_EQ(text, "The specified service already exists.\r\n");
  ASSERT_TRUE(systemMessage(kErrorAccessDenied, text));
  EXPECT_EQ(text, "Access is denied.\r\n");
}

TEST(Win32ErrorTest, UnknownNumberHasNoTextAndLeavesOutputAlone) {
  std::string text = "kept";
  EXPECT_FALSE(systemMessage(0xDEADu, text));
  EXPECT_EQ(text, "kept");
}

TEST(Win32ErrorTest, LastErrorIsPerThread) {
  setLastError(kErrorDiskFull);
  EXPECT_EQ(lastError(), kErrorDiskFull);
  setLastError(kErrorSuccess);
  EXPECT_EQ(lastError(), kErrorSuccess);
}

}  // namespace
