/*
 * Table-driven tests of commandLineTail. Each case gives a whole command line and the text
 * expected after the program name and the blanks that follow it. The cases cover quoted names,
 * tabs, an unterminated quote, a control byte, empty input and UTF-8 text.
 */
#include "platform/command_line_tail.h"

#include <gtest/gtest.h>

#include <string>

#include "suite_test/case_name.h"

namespace {

struct TailCase {
  const char* commandLine;
  const char* tail;
};

// Lets gtest print a failing case as its quoted command line instead of as the bytes of the
// struct.
void PrintTo(const TailCase& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class CommandLineTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(CommandLineTailTest, SkipsTheProgramNameAndTheBlanksAfterIt) {
  EXPECT_EQ(platform::commandLineTail(GetParam().commandLine), GetParam().tail);
}

// One case a line: the table stays as written.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTailTest, testing::Values(
    TailCase{"svcwright.exe", ""},
    TailCase{"svcwright.exe   ", ""},
    TailCase{"svcwright.exe C:\\a b\\agent.exe ", "C:\\a b\\agent.exe "},
    TailCase{"svcwright.exe \t -s  x", "-s  x"},
    TailCase{"\"C:\\Program Files\\svcwright.exe\" \"C:\\agent.exe\"", "\"C:\\agent.exe\""},
    TailCase{"\"C:\\Program Files\\svcwright.exe\"C:\\agent.exe", "C:\\agent.exe"},
    TailCase{"\"unterminated name", ""},
    TailCase{"prog\x01rest", "rest"},
    TailCase{"", ""},
    TailCase{"prog \xc3\xa9t\xc3\xa9.exe", "\xc3\xa9t\xc3\xa9.exe"}),
    [](const testing::TestParamInfo<TailCase>& i) { return suite_test::caseName(i.param.commandLine); });
// clang-format on

}  // namespace
