// The process helpers against the shell: what goes in comes out, statuses, signals and
// file-size limits hold. POSIX only: they run sh and count on signals and rlimits.
#include "suite_test/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "suite_test/files.h"

namespace {

using suite_test::RunOptions;
using suite_test::runProgram;

TEST(TestSupportProcess, CapturesBothStreamsStatusAndInput) {
  RunOptions options;
  options.standardInput = std::string(200000, 'x');  // more than a pipe holds
  options.setEnvironment = {{"SUITE_PROBE", "set value"}};
  // wc counts the input on standard output while the variable goes to standard error, so one run
  // checks both streams, the input and status 7.
  const auto r = runProgram({"sh", "-c", "wc -c; echo \"$SUITE_PROBE\" >&2; exit 7"}, options);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 7);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.standardOutput, "200000\n");
  EXPECT_EQ(r.standardError, "set value\n");
  EXPECT_EQ(std::getenv("SUITE_PROBE"), nullptr) << "the test's own environment is left alone";
}

TEST(TestSupportProcess, UnsetsVariablesAndReportsSignalsAndMissingPrograms) {
  ::setenv("SUITE_PROBE_GONE", "1", 1);
  RunOptions options;
  options.unsetEnvironment = {"SUITE_PROBE_GONE"};
  // ${NAME-unset} prints unset only when the variable is absent, not when it is empty.
  EXPECT_EQ(runProgram({"sh", "-c", "echo \"${SUITE_PROBE_GONE-unset}\""}, options).standardOutput,
            "unset\n");
  // The test's own value survives the child's unset.
  EXPECT_STREQ(std::getenv("SUITE_PROBE_GONE"), "1");
  ::unsetenv("SUITE_PROBE_GONE");

  const auto killed = runProgram({"sh", "-c", "kill -TERM $$"});
  // A death by signal leaves exitStatus at -1 and puts SIGTERM's number, 15, in signal.
  EXPECT_EQ(killed.exitStatus, -1);
  EXPECT_EQ(killed.signal, 15);

  // The failed exec reports its errno through the report pipe, so started is false.
  EXPECT_FALSE(runProgram({"/nonexistent/program"}).started);
}

TEST(TestSupportProcess, FileSizeLimitStopsTheProgramsWrites) {
  suite_test::ScratchFolder scratch("testsupport");
  RunOptions options;
  options.fileSizeLimit = 100;
  options.workingDirectory = scratch.path().string();
  // trap '' XFSZ makes SIGXFSZ ignored for head too, so its write past 100 bytes fails and echo
  // prints head's nonzero status.
  const auto r = runProgram({"sh", "-c", "trap '' XFSZ; head -c 1000 /dev/zero > f; echo $?"}, options);
  EXPECT_NE(r.standardOutput, "0\n");
  // Exactly the limit's 100 bytes reach the file.
  EXPECT_EQ(std::filesystem::file_size(scratch / "f"), 100u);
}

TEST(TestSupportProcess, LimitedChildWritesFailWithoutASignal) {
  if (!suite_test::supportsLimitedChild()) GTEST_SKIP() << "no limited children on this system";
  suite_test::ScratchFolder scratch("testsupport");
  const std::string path = (scratch / "f").string();
  // The limit is 10 bytes. The body returns 0 only if writing 100 bytes failed, 1 if they all went
  // through, and 2 if the file wouldn't open.
  const int result = suite_test::runLimitedChild(10, [&] {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 2;
    const bool failed = std::fwrite(std::string(100, 'a').data(), 1, 100, f) < 100 || std::fflush(f) != 0;
    std::fclose(f);
    return failed ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  // Writes stop at the limit, so 10 of the 100 bytes land.
  EXPECT_EQ(std::filesystem::file_size(scratch / "f"), 10u);
}

}  // namespace
