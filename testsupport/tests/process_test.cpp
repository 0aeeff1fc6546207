// The process helpers against a probe program built beside the tests, on every
// system: arguments arrive as given, streams, status, environment and folder hold.
#include "suite_test/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "suite_test/files.h"
#include "suite_test/scoped_environment.h"

namespace {

using suite_test::RunOptions;
using suite_test::runProgram;

// The probe's stdin mode counts the 200000 bytes it was fed, which checks that input larger than a
// pipe arrives whole.
TEST(TestSupportProbe, CapturesBothStreamsStatusAndInput) {
  RunOptions options;
  options.standardInput = std::string(200000, 'x');  // more than a pipe holds
  const auto counted = runProgram({PROBE_PROGRAM, "stdin"}, options);
  EXPECT_TRUE(counted.started);
  EXPECT_EQ(counted.exitStatus, 0);
  EXPECT_EQ(counted.standardOutput, "200000\n");

  // exit mode writes its text with no newline and nothing on standard output, so the two streams
  // and status 7 are checked apart.
  const auto failed = runProgram({PROBE_PROGRAM, "exit", "7", "to standard error"});
  EXPECT_EQ(failed.exitStatus, 7);
  EXPECT_EQ(failed.signal, 0);
  EXPECT_EQ(failed.standardOutput, "");
  EXPECT_EQ(failed.standardError, "to standard error");
}

// Every argument reaches the program whole, whatever the system must do to quote it.
TEST(TestSupportProbe, ArgumentsArriveExactlyAsGiven) {
  // The arguments cover blanks, an empty string, quotes, backslashes before a quote and at the
  // end, a tab and UTF-8 bytes. The literal is split before e because a hex escape would otherwise
  // take in the following hex digit.
  const std::vector<std::string> args = {"plain",
                                         "with blank",
                                         "",
                                         "quote\"inside",
                                         "trailing\\",
                                         "back\\\\slashes\\\"quote",
                                         "C:\\Program Files\\agent.exe",
                                         "tab\there",
                                         "gr\xc3\xbc\xc3\x9f"
                                         "e",
                                         "-s"};
  std::vector<std::string> argv = {PROBE_PROGRAM, "args"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string expected;
  // The probe prints each argument on its own line, so the empty argument shows up as a bare
  // newline.
  for (const auto& a : args) expected += a + "\n";
  EXPECT_EQ(runProgram(argv).standardOutput, expected);
}

TEST(TestSupportProbe, SetsAndUnsetsVariablesForTheProgramOnly) {
  // The variable is set for this test and put back when the scope ends.
  suite_test::ScopedEnvironment present("SUITE_PROBE_GONE", "1");
  RunOptions options;
  options.setEnvironment = {{"SUITE_PROBE", "set value"}};
  options.unsetEnvironment = {"SUITE_PROBE_GONE"};
  EXPECT_EQ(runProgram({PROBE_PROGRAM, "env", "SUITE_PROBE"}, options).standardOutput, "set value\n");
  // The options unset the variable, so the child reports it as unset.
  EXPECT_EQ(runProgram({PROBE_PROGRAM, "env", "SUITE_PROBE_GONE"}, options).standardOutput, "unset\n");
  // Without options the same variable reaches the child, so the unset applies only to the run it
  // was given to.
  EXPECT_EQ(runProgram({PROBE_PROGRAM, "env", "SUITE_PROBE_GONE"}).standardOutput, "1\n");
  EXPECT_EQ(std::getenv("SUITE_PROBE"), nullptr) << "the test's own environment is left alone";
}

TEST(TestSupportProbe, RunsInTheWorkingFolderAndReportsMissingPrograms) {
  suite_test::ScratchFolder scratch("testsupport");
  RunOptions options;
  options.workingDirectory = scratch.path().string();
  // The probe prints only the working folder's last element, so the check compares it with the
  // scratch folder's filename.
  EXPECT_EQ(runProgram({PROBE_PROGRAM, "cwd"}, options).standardOutput,
            scratch.path().filename().string() + "\n");

  // A path that doesn't exist gives started false.
  EXPECT_FALSE(runProgram({(scratch / "no-such-program").string()}).started);
}

}  // namespace
