/*
 * Checks how a command line is split into the silent switch and the path, and how the arguments
 * are joined again when the system keeps no command line. Each parse case runs through a
 * value-parameterized suite, and the join uses a small inline table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "command_line.h"
#include "suite_test/case_name.h"

namespace {

using svcwright::commandLineFromArguments;
using svcwright::parseCommandLine;

struct ParseCase {
  const char* commandLine;
  bool silent;
  const char* path;
};

// Names each case by its command line in failure output, quoted so that blanks show.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, SplitsSilentModeFromTheVerbatimPath) {
  const auto invocation = parseCommandLine(GetParam().commandLine);
  EXPECT_EQ(invocation.silent, GetParam().silent);
  EXPECT_EQ(invocation.path, GetParam().path);
}

// "-s" counts only at the very start and only in lower case; blanks after it go, but a tab and
// trailing blanks stay, and quotes are kept.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ParseCommandLineTest,
    testing::Values(ParseCase{"/opt/agent.exe", false, "/opt/agent.exe"}, ParseCase{"-s", true, ""},
                    ParseCase{"-s   ", true, ""}, ParseCase{"-s/opt/agent.exe", true, "/opt/agent.exe"},
                    ParseCase{"-s  /opt/my agent.exe ", true, "/opt/my agent.exe "},
                    ParseCase{"-s\t/opt/agent.exe", true, "\t/opt/agent.exe"},  // only blanks go
                    ParseCase{"-s -s /opt/agent.exe", true, "-s /opt/agent.exe"},
                    ParseCase{" -s /opt/agent.exe", false, " -s /opt/agent.exe"},
                    ParseCase{"-S /opt/agent.exe", false, "-S /opt/agent.exe"},
                    ParseCase{"\"/opt/agent.exe\"", false, "\"/opt/agent.exe\""}, ParseCase{"-", false, "-"}),
    [](const testing::TestParamInfo<ParseCase>& i) { return suite_test::caseName(i.param.commandLine); });

TEST(CommandLineFromArgumentsTest, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks) {
  const struct {
    std::vector<const char*> argv;
    const char* line;
  } cases[] = {
      {{"svcwright"}, ""},
      {{"svcwright", "/opt/agent.exe"}, "/opt/agent.exe"},
      {{"svcwright", "-s", "/opt/my", "agent.exe"}, "-s /opt/my agent.exe"},
      {{"svcwright", "", "x"}, " x"},
      {{"svcwright", ""}, ""},
  };
  // An empty argument still gets its separating blank, so {"", "x"} joins to " x", while a lone
  // empty one joins to nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(commandLineFromArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.line);
  }
}

}  // namespace
