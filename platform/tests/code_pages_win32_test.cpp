// Windows only: the ANSI and OEM code pages of the process, with the values
// this machine's Wine gives it (ANSI 1252, OEM 437).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

class CodePageTest : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252 || GetOEMCP() != 437)
      GTEST_SKIP() << "code pages " << GetACP() << " and " << GetOEMCP() << ", not 1252 and 437";
  }
};

TEST_F(CodePageTest, AnsiTextRoundTripsAndCharactersItLacksAreRefused) {
  struct Case {
    const char* utf8;
    const char* ansi;  // null: the code page has no exact form for it
  };
  const Case cases[] = {
      {"dossier-\xC3\xA9t\xC3\xA9", "dossier-\xE9t\xE9"},
      {"\xE2\x82\xAC 5", "\x80 5"},  // the euro sign sits at 0x80 in 1252
      {"", ""},
      {"\xCF\x89.txt", nullptr},                  // Greek omega
      {"\xC5\x82\xC3\xB3\x64\xC5\xBA", nullptr},  // Polish "łódź": best fit would give "lodz"
      {"\xE2\x88\x9E", nullptr},                  // infinity: best fit would give "8"
  };
  for (const Case& c : cases) {
    std::string ansi = "stale";
    EXPECT_EQ(platform::utf8ToAnsi(c.utf8, ansi), c.ansi != nullptr) << c.utf8;
    if (!c.ansi) continue;
    EXPECT_EQ(ansi, c.ansi);
    std::string back;
    ASSERT_TRUE(platform::ansiToUtf8(ansi, back));
    EXPECT_EQ(back, c.utf8);
  }
  std::string ignored;
  EXPECT_FALSE(platform::utf8ToAnsi("\xE9t\xE9", ignored)) << "bytes that are not UTF-8";
}

TEST_F(CodePageTest, OemNamesAreCodePage437) {
  struct Case {
    const char* oem;
    const char* utf8;
  };
  const Case cases[] = {
      {"\x82t\x82.txt", "\xC3\xA9t\xC3\xA9.txt"},  // été
      {"\x85t\x8A.txt", "\xC3\xA0t\xC3\xA8.txt"},  // àtè
      {"\x81\x9A", "\xC3\xBC\xC3\x9C"},            // üÜ
      {"\xC9\xCD", "\xE2\x95\x94\xE2\x95\x90"},    // box drawing, where 1252 has É and Í
  };
  for (const Case& c : cases) {
    std::string utf8;
    ASSERT_TRUE(platform::oemToUtf8(c.oem, utf8)) << c.oem;
    EXPECT_EQ(utf8, c.utf8);
  }
}

TEST_F(CodePageTest, FileNameKeysIgnoreLetterCaseBeyondAscii) {
  EXPECT_EQ(platform::fileNameKey("\xC3\xA9t\xC3\xA9.txt"), platform::fileNameKey("\xC3\x89T\xC3\x89.TXT"));
  EXPECT_NE(platform::fileNameKey("\xC3\xA9t\xC3\xA9.txt"), platform::fileNameKey("ete.txt"));
}

}  // namespace
