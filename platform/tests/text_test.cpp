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

}  // namespace
