// A program beside the test, on every system: it starts with the test's environment
// changes, reads nothing (standard input is the null device), writes both streams to the
// one output file, and stop() ends it by its process id.
#include "suite_test/background_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "suite_test/files.h"

namespace {

using suite_test::BackgroundProgram;

// The file once it holds `lines` lines, or after ten seconds, so a hang fails rather than blocks.
std::string waitForLines(const std::string& path, int lines) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text = suite_test::readFile(path);
    int seen = 0;
    for (char c : text) seen += c == '\n';
    if (seen >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return text;
}

TEST(BackgroundProgramTest, RunsUntilStoppedWithBothStreamsInTheFile) {
  suite_test::ScratchFolder scratch("background");
  const std::string output = (scratch / "output.txt").string();
  suite_test::RunOptions options;
  options.setEnvironment = {{"SUITE_PROBE", "given"}};
  BackgroundProgram program({PROBE_PROGRAM, "serve", "listening"}, output, options);
  ASSERT_TRUE(program.started());
  EXPECT_NE(program.processId(), 0);
  // Standard output, then the byte count of the empty standard input on standard error.
  EXPECT_EQ(waitForLines(output, 2), "listening given\n0\n");
  EXPECT_TRUE(program.running());

  program.stop();
  EXPECT_FALSE(program.running());
  program.stop();  // once ended, nothing more to do
}

TEST(BackgroundProgramTest, ASecondRunAppendsToTheFile) {
  suite_test::ScratchFolder scratch("background");
  const std::string output = (scratch / "output.txt").string();
  {
    BackgroundProgram first({PROBE_PROGRAM, "serve", "first"}, output);
    ASSERT_EQ(waitForLines(output, 2), "first unset\n0\n");
  }
  BackgroundProgram second({PROBE_PROGRAM, "serve", "second"}, output);
  EXPECT_EQ(waitForLines(output, 4), "first unset\n0\nsecond unset\n0\n");
}

TEST(BackgroundProgramTest, AProgramThatCannotStartDoesNotRun) {
  suite_test::ScratchFolder scratch("background");
  BackgroundProgram program({(scratch / "no-such-program").string()}, (scratch / "output.txt").string());
  // On POSIX the copy of the test ends at once when exec fails; on Windows nothing starts.
  for (int i = 0; i < 200 && program.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(program.running());
}

}  // namespace
