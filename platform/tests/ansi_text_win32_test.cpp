// The system's ANSI code page under Windows: 1252 in the prefixes the tests run in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/text.h"

namespace {

class AnsiCodePage1252Test : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1252";
  }
};

struct ExactCase {
  const char* name;
  std::string utf8;
  bool held;
  std::string ansi;
};
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

const ExactCase kExactCases[] = {
    {"Ascii", "ops@hostA", true, "ops@hostA"},
    {"LettersOfTheCodePage", "J\xC3\xB6rg@b\xC3\xBCro", true, "J\xF6rg@b\xFCro"},
    {"EuroSignAtItsOwnPlace", "\xE2\x82\xAC", true, "\x80"},
    {"Empty", "", true, ""},
    // Ł has the look-alike L in the system's best-fit table; it is refused all the same.
    {"LetterWithOnlyALookAlike", "\xC5\x81ukasz", false, ""},
    {"CheckMark", "ok \xE2\x9C\x93", false, ""},
    {"QuestionMarkItselfIsHeld", "?", true, "?"},
    {"NotUtf8", "J\xF6rg", false, ""},
};

class AnsiExactTest : public AnsiCodePage1252Test, public testing::WithParamInterface<ExactCase> {};

TEST_P(AnsiExactTest, HeldExactlyOrRefused) {
  const ExactCase& c = GetParam();
  std::string ansi = "left over";
  EXPECT_EQ(platform::utf8ToAnsi(c.utf8, ansi), c.held);
  EXPECT_EQ(ansi, c.ansi);
  if (c.held) {
    std::string back;
    EXPECT_TRUE(platform::ansiToUtf8(ansi, back));
    EXPECT_EQ(back, c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiExactTest, testing::ValuesIn(kExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As the ANSI command line gives it: a character the code page lacks becomes
// its look-alike there, or '?'.
TEST_F(AnsiCodePage1252Test, CommandLineFormReplacesWhatTheCodePageLacks) {
  struct Case {
    std::string utf8, ansi;
  };
  const Case cases[] = {
      {std::string("D\xC3\xA9") + "faut \xE2\x9C\x93", std::string("D\xE9") + "faut ?"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::toAnsiTextAsCommandLine(c.utf8), c.ansi) << c.utf8;
}

// A single-byte code page has no character to split: the cut is the limit.
TEST_F(AnsiCodePage1252Test, SingleByteTextIsCutAtTheLimit) {
  const std::string text(300, '\xE9');
  EXPECT_EQ(platform::ansiTextPrefixLength(text, 511), 300u);
  EXPECT_EQ(platform::ansiTextPrefixLength(text, 255), 255u);
}

}  // namespace
