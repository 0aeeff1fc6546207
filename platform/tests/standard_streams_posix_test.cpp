// isTerminal on POSIX: true for a stream on a pseudo-terminal, false for one on a file. Needs posix_openpt, hence POSIX only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/standard_streams.h"
#include "suite_test/files.h"

namespace {

using platform::StandardStream;

// Puts `fd` in the place of `target` for the scope, then gives the old one back.
class ScopedDescriptor {
 public:
  ScopedDescriptor(int fd, int target) : target_(target), saved_(::dup(target)) { ::dup2(fd, target); }
  ~ScopedDescriptor() {
    ::dup2(saved_, target_);
    ::close(saved_);
  }

 private:
  int target_;
  int saved_;
};

TEST(StandardStreamsTest, TerminalOrFilePerStream) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  suite_test::ScratchFolder scratch("platform-streams");
  const int file = ::open((scratch.path() / "out").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(file, 0);

  const struct {
    StandardStream stream;
    int fd;
  } streams[] = {{StandardStream::input, STDIN_FILENO},
                 {StandardStream::output, STDOUT_FILENO},
                 {StandardStream::error, STDERR_FILENO}};
  for (const auto& s : streams) {
    SCOPED_TRACE(s.fd);
    {
      ScopedDescriptor onTerminal(terminal, s.fd);
      EXPECT_TRUE(platform::isTerminal(s.stream));
    }
    ScopedDescriptor onFile(file, s.fd);
    EXPECT_FALSE(platform::isTerminal(s.stream));
  }
  ::close(file);
  ::close(terminal);
  ::close(master);
}

}  // namespace
