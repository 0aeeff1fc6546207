#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/find_files.h"
#include "suite_test/case_name.h"
#include "suite_test/files.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class WildcardTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, FollowsTheSystemRules) {
  EXPECT_EQ(wildcardMatch(GetParam().pattern, GetParam().name), GetParam().matches)
      << GetParam().pattern << " vs " << GetParam().name;
}

const MatchCase kMatches[] = {
    {"*", ".", true},
    {"*", "..", true},
    {"*", "a.b.c", true},
    {"*.*", "noext", true},
    {"*.*", ".", true},
    {"*.lst", "a.lst", true},
    {"*.lst", "A.LST", true},
    {"*.lst", "x.y.lst", true},
    {"*.lst", "a.lst.bak", false},
    {"*.lst", "lst", false},
    {"*.lst", ".lst", true},
    {"a?", "a", true},
    {"a?", "ab", true},
    {"a?", "abc", false},
    {"a?c", "abc", true},
    {"a?c", "a.c", false},
    {"???.txt", "a.txt", true},
    {"???.txt", "abc.txt", true},
    {"???.txt", "abcd.txt", false},
    {"*.", "noext", true},
    {"*.", "a.b", false},
    {"a.", "a", true},
    {".*", ".", true},
    {".*", "..", true},
    {".*", "a", false},
    {"exact.txt", "EXACT.TXT", true},
    {"exact.txt", "exact.txt2", false},
    {"*b*", "abc", true},
    {"*b*", "ac", false},
    {"", "", true},
};

INSTANTIATE_TEST_SUITE_P(Patterns, WildcardTest, testing::ValuesIn(kMatches),
                         [](const testing::TestParamInfo<MatchCase>& i) {
                           return suite_test::caseName(i.param.pattern) + "_vs_" +
                                  suite_test::caseName(i.param.name);
                         });

class FileSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "sub.lst");
    for (const char* name : {"b.lst", "A.lst", "c.txt"}) suite_test::writeFile(dir_ / name, "x");
  }

  std::vector<std::string> all(const std::string& pattern, Win32Error& first) {
    FileSearch search;
    std::vector<std::string> out;
    std::string name;
    first = search.findFirst(pattern, name);
    if (first != kErrorSuccess) return out;
    Win32Error next = kErrorSuccess;
    do {
      out.push_back(name);
    } while ((next = search.findNext(name)) == kErrorSuccess);
    EXPECT_EQ(next, kErrorNoMoreFiles);
    return out;
  }

  suite_test::ScratchFolder scratch_{"platform-find"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(FileSearchTest, ReportsMatchesInStableOrderWithDotEntries) {
  Win32Error e = 0;
  EXPECT_EQ(all((dir_ / "*").string(), e),
            (std::vector<std::string>{".", "..", "A.lst", "b.lst", "c.txt", "sub.lst"}));
  EXPECT_EQ(all((dir_ / "*.lst").string(), e), (std::vector<std::string>{"A.lst", "b.lst", "sub.lst"}));
  EXPECT_EQ(all((dir_ / "C.TXT").string(), e), (std::vector<std::string>{"c.txt"}));
}

TEST_F(FileSearchTest, ErrorsTellMissingFolderFromNoMatch) {
  struct Case {
    std::string pattern;
    Win32Error error;
  };
  for (const Case& c : {Case{(dir_ / "*.ndu").string(), kErrorFileNotFound},
                        Case{(dir_ / "missing" / "*").string(), kErrorPathNotFound},
                        Case{(dir_ / "c.txt" / "*").string(), kErrorPathNotFound},
                        Case{(dir_ / "").string(), kErrorFileNotFound}, Case{"", kErrorFileNotFound}}) {
    Win32Error e = 0;
    EXPECT_TRUE(all(c.pattern, e).empty()) << c.pattern;
    EXPECT_EQ(e, c.error) << c.pattern;
  }
}

}  // namespace
