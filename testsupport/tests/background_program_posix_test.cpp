// POSIX: the object's end stops the program and reaps it, so no process and no zombie
// of it is left with that id.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "suite_test/background_program.h"
#include "suite_test/files.h"

namespace {

TEST(BackgroundProgramPosixTest, TheObjectsEndLeavesNoProcessWithItsId) {
  suite_test::ScratchFolder scratch("background");
  pid_t pid = 0;
  {
    suite_test::BackgroundProgram program({PROBE_PROGRAM, "serve", "x"}, (scratch / "output.txt").string());
    ASSERT_TRUE(program.running());
    pid = static_cast<pid_t>(program.processId());
    EXPECT_EQ(::kill(pid, 0), 0);
  }
  errno = 0;
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
