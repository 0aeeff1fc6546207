// Text helpers: ASCII-only case folding, whatever the locale.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, CompareFoldsAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"PKG.LST", "pkg.lst", 0},
      {"a", "B", -1},
      {"b", "A", 1},
      {"", "", 0},
      {"ab", "abc", -1},
      {"_", "a", -1},
      {"\xC3\x84", "\xC3\xA4", -1},  // bytes beyond ASCII stay as they are
      {"Z", "[", 1},
      {"z", "[", 1},  // letters fold to lower case, after "["
  };
  for (const Case& c : cases) {
    const int r = platform::compareAsciiNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(TextTest, LengthsCountUtf16UnitsAndPrefixesKeepCharactersWhole) {
  struct Case {
    const char* text;
    std::size_t length;  // in UTF-16 units
    std::size_t limit;
    const char* prefix;  // the first `limit` units
  };
  const Case cases[] = {
      {"", 0, 3, ""},
      {"abc", 3, 2, "ab"},
      {"\xC3\xA9t\xC3\xA9", 3, 2, "\xC3\xA9t"},                 // é: two bytes, one unit
      {"\xE2\x82\xAC\xE2\x82\xAC", 2, 1, "\xE2\x82\xAC"},     // €: three bytes, one unit
      {"a\xF0\x9F\x93\xA6", 3, 2, "a"},                         // U+1F4E6: two units, never half
      {"a\xF0\x9F\x93\xA6", 3, 3, "a\xF0\x9F\x93\xA6"},
      {"\xE9t\xE9", 3, 2, "\xE9t"},                               // stray bytes: one unit each
      {"\xC3", 1, 0, ""},                                         // a sequence cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf16Length(c.text), c.length) << c.text;
    EXPECT_EQ(platform::utf16Prefix(c.text, c.limit), c.prefix) << c.text;
  }
}

}  // namespace
