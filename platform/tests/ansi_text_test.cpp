// Cutting text to a byte limit without splitting a character.
#include "platform/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `kept` is the byte length utf8PrefixLength must return for `text` under `limit`.
struct CutCase {
  const char* name;
  std::string text;
  std::size_t limit;
  std::size_t kept;
};
// Lets a failing case print its name instead of its raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// With a three-byte character after "a", 1 + 3 × 340 = 1021 fits in 1023 while a 341st would end
// at 1024; with four-byte ones after "ab", 2 + 4 × 255 = 1022. Stray continuation bytes start no
// character, so the cut falls at the limit itself.
const CutCase kUtf8Cuts[] = {
    {"ShorterThanTheLimit", "abc", 511, 3},
    {"AsciiAtTheLimit", std::string(600, 'a'), 511, 511},
    {"TwoByteCharacterAcrossTheLimit", repeated("\xC3\xA9", 300), 511, 510},
    {"TwoByteCharacterEndingAtTheLimit", repeated("\xC3\xA9", 300), 510, 510},
    {"ThreeByteCharacterAcrossTheLimit", "a" + repeated("\xE2\x9C\x93", 400), 1023, 1021},
    {"FourByteCharacterAcrossTheLimit", "ab" + repeated("\xF0\x9F\x98\x80", 300), 1023, 1022},
    {"LimitRightAfterAnAsciiByte", "ab\xC3\xA9", 2, 2},
    {"StrayContinuationBytesAreCutAtTheLimit", std::string(8, '\x80'), 4, 4},
    {"AsciiBeforeAStrayContinuationByte", "ab\x80", 2, 2},
    {"LeadByteAtTheStartAcrossTheLimit", "\xE2\x9C\x93", 2, 0},
};

class Utf8CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(Utf8CutTest, NeverEndsInsideACharacter) {
  const CutCase& c = GetParam();
  EXPECT_EQ(platform::utf8PrefixLength(c.text, c.limit), c.kept);
}

// Names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8CutTest, testing::ValuesIn(kUtf8Cuts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
