#include <gtest/gtest.h>

#include <string>

#include "install_error.h"
#include "platform/win32_error.h"

namespace {

using namespace svcwright;

// The system's wording differs between systems (and between Windows and Wine), so
// the text is the layer's own; it goes in whole, its CR LF included.
TEST(InstallErrorTest, ComposesPrefixSystemTextWithItsLineBreakAndSignedCode) {
  for (platform::Win32Error code : {platform::kErrorServiceExists, platform::kErrorAccessDenied}) {
    std::string text;
    ASSERT_TRUE(platform::systemMessage(code, text));
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(installErrorSystemText(code), text);
    EXPECT_EQ(
        formatInstallError("Vantora Agent Service Installation failed. ", installErrorSystemText(code), code),
        "Vantora Agent Service Installation failed.  " + text + " (" + std::to_string(code) + ")");
  }
  EXPECT_EQ(formatInstallError("P ", "T", 0x80070005u), "P  T (-2147024891)");
}

TEST(InstallErrorTest, NumberWithoutSystemTextSaysSo) {
  EXPECT_EQ(installErrorSystemText(0x3039),
            "The system cannot find message text for message number 0x3039.\r\n");
  EXPECT_EQ(formatInstallError("P ", installErrorSystemText(0xFFFFFFFFu), 0xFFFFFFFFu),
            "P  The system cannot find message text for message number 0xFFFFFFFF.\r\n (-1)");
}

TEST(InstallErrorTest, LongTextIsCutInTheSystemTextAndKeepsTheCode) {
  const std::string prefix = "Vantora Agent Service Installation failed. ";
  const std::string tail = " (112)";
  const std::size_t fits = kInstallErrorLimit - 1 - (prefix.size() + 1) - tail.size();

  // Exactly at the limit nothing is cut; one byte more cuts one byte.
  const std::string exact = formatInstallError(prefix, std::string(fits, 'x'), 112);
  EXPECT_EQ(exact.size(), kInstallErrorLimit - 1);
  EXPECT_EQ(exact, prefix + " " + std::string(fits, 'x') + tail);
  EXPECT_EQ(formatInstallError(prefix, std::string(fits + 1, 'x'), 112), exact);
  EXPECT_EQ(formatInstallError(prefix, std::string(100000, 'x'), 112), exact);

  // A prefix that alone overflows is what gets cut.
  const std::string huge(5000, 'p');
  EXPECT_EQ(formatInstallError(huge, "T", 5), huge.substr(0, kInstallErrorLimit - 1));
}

}  // namespace
