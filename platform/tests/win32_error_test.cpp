#include <gtest/gtest.h>

#include <string>

#include "platform/win32_error.h"

namespace {

using namespace platform;

// The wording is the system's (on Windows its own table, which differs between
// Windows and Wine); on every system a known number has a text ending in CR LF,
// the Windows Sockets numbers the network services report included.
TEST(Win32ErrorTest, SystemMessageEndsInCrLf) {
  for (Win32Error code : {kErrorFileNotFound, kErrorAccessDenied, kErrorDiskFull, kErrorServiceExists,
                          kWsaeAddressInUse, kWsaHostNotFound}) {
    SCOPED_TRACE(code);
    std::string text;
    ASSERT_TRUE(systemMessage(code, text));
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find_first_of("\r\n"), text.size() - 2) << "one line";
  }
}

TEST(Win32ErrorTest, UnknownNumberHasNoTextAndLeavesOutputAlone) {
  std::string text = "kept";
  EXPECT_FALSE(systemMessage(0xDEADu, text));
  EXPECT_EQ(text, "kept");
}

}  // namespace
