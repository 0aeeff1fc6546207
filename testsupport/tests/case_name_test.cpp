// Case names are valid GoogleTest names and keep apart texts that differ.
#include "suite_test/case_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// Letters and digits stay as they are, punctuation becomes a word, and any other byte becomes x
// followed by its hex code. For example, 0xE9 gives xE9 and '[' gives x5B. The empty text becomes
// Empty.
TEST(CaseNameTest, SpellsPunctuationAndBytesOut) {
  EXPECT_EQ(suite_test::caseName("*.lst"), "StarDotlst");
  EXPECT_EQ(suite_test::caseName("a?c"), "aAnyc");
  EXPECT_EQ(suite_test::caseName(""), "Empty");
  EXPECT_EQ(suite_test::caseName("latin1-\xe9.exe"), "latin1DashxE9Dotexe");
  EXPECT_EQ(suite_test::caseName("[::1]:162"), "x5BColonColon1x5DColon162");
}

// Texts that differ only in blanks, tabs, quotes, percent signs or trailing bytes must still get
// different names.
TEST(CaseNameTest, OnlyLettersDigitsAndUnderscoresAndDistinctForDistinctTexts) {
  const char* texts[] = {
      "-s",           "-s   ",      "-s\t/opt/agent.exe", " -s /opt/agent.exe", "\"/opt/agent.exe\"",
      "per%cent.exe", "per%%n.exe", "dollar${PATH}.exe",  "utf8-\xc3\xa9.exe",  "-\xe3"};
  std::set<std::string> names;
  for (const char* text : texts) {
    const std::string name = suite_test::caseName(text);
    // The cast to unsigned char keeps bytes above 0x7F out of isalnum's undefined negative range.
    for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << name;
    names.insert(name);
  }
  // Equal counts mean no two of the ten texts produced the same name.
  EXPECT_EQ(names.size(), std::size(texts));
}

}  // namespace
