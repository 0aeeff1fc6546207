/*
 * Tests VNTString in several areas. It checks how a null string differs from an empty one, and how
 * appending and assignment carry nullness. It checks that copies share no text, and runs a table
 * of find, contains and compareTo cases in exact and ignore-case modes. Finally it checks right,
 * trim and itoa, including the empty result for an absent index.
 */
#include <gtest/gtest.h>

#include "vantoutilities/VNTString.h"
#include "suite_test/case_name.h"

namespace {

TEST(VNTStringTest, NullStringReadsAsEmptyButConvertsToNullPointer) {
  VNTString null;
  EXPECT_TRUE(null.isNull());
  EXPECT_EQ(null.length(), 0u);
  // Only the char* conversion tells null from empty; every other reader sees an empty text.
  EXPECT_EQ(static_cast<char*>(null), nullptr);
  EXPECT_STREQ(null.data(), "");
  VNTString empty("");
  EXPECT_FALSE(empty.isNull());
  EXPECT_NE(static_cast<char*>(empty), nullptr);

  VNTString appended = null + "abc";
  EXPECT_EQ(appended.str(), "abc");
  EXPECT_FALSE(appended.isNull());
  VNTString other("x");
  // Appending a null string to a non-null one leaves both its text and its non-null state
  // unchanged.
  other += null;
  EXPECT_EQ(other.str(), "x");
  VNTString stillNull;
  // Null plus null stays null, because operator+= keeps the flag only when both sides are null.
  stillNull += VNTString();
  EXPECT_TRUE(stillNull.isNull());
  stillNull = static_cast<const char*>(nullptr);
  EXPECT_TRUE(stillNull.isNull());
}

TEST(VNTStringTest, CopiesOwnTheirText) {
  VNTString a("abc");
  VNTString b(a);
  b[0] = 'X';
  b += '!';
  EXPECT_EQ(a.str(), "abc");
  EXPECT_EQ(b.str(), "Xbc!");
  a = b;
  b += "more";
  EXPECT_EQ(a.str(), "Xbc!");
}

struct SearchCase {
  const char* text;
  const char* needle;
  int mode;
  int find;     // index or -1
  int compare;  // sign of compareTo(needle)
};

class VNTStringSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(VNTStringSearchTest, FindContainsCompare) {
  const SearchCase& c = GetParam();
  VNTString s(c.text);
  EXPECT_EQ(s.find(c.needle, c.mode), c.find);
  EXPECT_EQ(s.contains(VNTString(c.needle), c.mode), c.find >= 0);
  int got = s.compareTo(c.needle, c.mode);
  EXPECT_EQ((got > 0) - (got < 0), c.compare);
}

// For example, "#File=/x" finds the needle at 1, yet compareTo gives -1 because '#' sorts before
// 'F'. "file=/x" in exact mode gives 1 because 'f' sorts after 'F'.
const SearchCase kSearches[] = {
    {"File=/a/b", "File=", VNTString::exact, 0, 1},
    {"#File=/x", "File=", VNTString::exact, 1, -1},
    {"file=/x", "File=", VNTString::exact, -1, 1},
    {"file=/x", "File=", VNTString::ignoreCase, 0, 1},
    {".PBU", ".pbu", VNTString::exact, -1, -1},
    {".PBU", ".pbu", VNTString::ignoreCase, 0, 0},
    {".pbu", ".pbu", VNTString::exact, 0, 0},
    {"abc", "", VNTString::exact, 0, 1},
    {"", "a", VNTString::exact, -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, VNTStringSearchTest, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchCase>& i) {
                           // The two ignoreCase rows repeat the texts of exact rows, so only the
                           // mode suffix keeps their generated names distinct.
                           return suite_test::caseName(i.param.needle) + "_in_" +
                                  suite_test::caseName(i.param.text) +
                                  (i.param.mode == VNTString::ignoreCase ? "_IgnoringCase" : "_Exact");
                         });

TEST(VNTStringTest, RightTrimAndItoa) {
  VNTString s("File=sub/c.ena");
  // In "File=sub/c.ena" the '/' is at index 8, so right(8) yields "/c.ena".
  EXPECT_EQ(s.right(static_cast<unsigned>(s.find("/", 0))).str(), "/c.ena");
  EXPECT_EQ(s.right(static_cast<unsigned>(s.find("#", 0))).str(), "");  // absent: -1 gives the empty text
  EXPECT_EQ(s.right(s.length()).str(), "");

  VNTString q("\"\"/c/d.upf\"");
  q.trim("\"");
  EXPECT_EQ(q.str(), "/c/d.upf");
  VNTString all("\"\"");
  EXPECT_EQ(all.trim("\"").str(), "");

  EXPECT_EQ(VNTString::itoa(2, 16).str(), "2");
  EXPECT_EQ(VNTString::itoa(0x5502, 16).str(), "5502");
  // 255 in base 16 gives 15 twice, each written as 'f', so "ff".
  EXPECT_EQ(VNTString::itoa(255, 16).str(), "ff");
  EXPECT_EQ(VNTString::itoa(0, 10).str(), "0");
  EXPECT_EQ(VNTString::itoa(-42, 10).str(), "-42");
  EXPECT_EQ(VNTString::itoa(5, 2).str(), "101");
}

}  // namespace
