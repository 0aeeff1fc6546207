// suite_test/process.h on POSIX: fork and exec with pipes, poll for the output.
#include "child_environment_posix.h"
#include "suite_test/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace suite_test {
namespace {

// Closes only a live descriptor and then marks it -1, so a second call on the same descriptor
// closes nothing.
void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child, between fork and exec: only async-signal-safe calls, then exec.
// A failed exec writes its errno to `report`, which closes unwritten on a successful exec.
[[noreturn]] void execChild(const std::vector<std::string>& command, const RunOptions& options, int in,
                            int out, int err, int report) {
  ::dup2(in, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  // Exit status 126 marks a setup failure before exec. The report pipe closes unwritten in that
  // case, so the parent still counts the program as started.
  if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
  if (options.fileSizeLimit != 0) {
    rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  // errno is copied first, because the write could change it.
  const int error = errno;
  if (::write(report, &error, sizeof error) < 0) ::_exit(127);
  ::_exit(127);
}

}  // namespace

// Returns the untouched result when argv is empty or any pipe can't be made, and closes the pipes
// already opened.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  RunResult result;
  if (argv.empty()) return result;
  // The wrapper's words come first, so the program runs as the wrapper's argument. For example,
  // wrapper {"w","-b"} and argv {"p","x"} run w -b p x.
  std::vector<std::string> command = options.wrapper;
  command.insert(command.end(), argv.begin(), argv.end());

  int inPipe[2], outPipe[2], errPipe[2];
  // O_CLOEXEC keeps every pipe end out of the exec'd program. The standard streams made by dup2 in
  // the child don't carry the flag, so they survive exec.
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    ::close(inPipe[0]), ::close(inPipe[1]);
    return result;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(inPipe[0]), ::close(inPipe[1]), ::close(outPipe[0]), ::close(outPipe[1]);
    return result;
  }
  int execReport[2];
  if (::pipe2(execReport, O_CLOEXEC) != 0) {
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
    return result;
  }

  // The environment is changed in the parent just before fork, so the child inherits it without
  // building anything.
  ChildEnvironment environment(options);

  const pid_t pid = ::fork();
  if (pid == 0) execChild(command, options, inPipe[0], outPipe[1], errPipe[1], execReport[1]);

  // The parent's environment is put back right away, and the child's copy is unaffected.
  environment.restore();
  ::close(inPipe[0]), ::close(outPipe[1]), ::close(errPipe[1]), ::close(execReport[1]);
  if (pid < 0) {
    ::close(inPipe[1]), ::close(outPipe[0]), ::close(errPipe[0]), ::close(execReport[0]);
    return result;
  }
  int execError = 0;
  ssize_t reported;
  // read returns 0 when exec succeeded (CLOEXEC closed the write end) or the child exited first.
  // It returns the errno bytes when exec failed. A read interrupted by a signal (EINTR) is
  // retried.
  while ((reported = ::read(execReport[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(execReport[0]);
  result.started = reported == 0;

  // Feed standard input and drain both outputs together, so neither side blocks.
  int in = inPipe[1], out = outPipe[0], err = errPipe[0];
  ::fcntl(in, F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  // With no input, the child's standard input closes at once, so the child sees end-of-file.
  if (options.standardInput.empty()) closeIfOpen(in);
  // Ignoring SIGPIPE makes a write to a child that closed its input fail with EPIPE instead of
  // ending the test process.
  const sighandler_t oldPipe = ::signal(SIGPIPE, SIG_IGN);
  while (out >= 0 || err >= 0) {
    pollfd fds[3];
    nfds_t n = 0;
    if (out >= 0) fds[n++] = {out, POLLIN, 0};
    if (err >= 0) fds[n++] = {err, POLLIN, 0};
    // The input end is polled only until all of it is written or it fails. The loop itself runs
    // until both outputs close.
    if (in >= 0) fds[n++] = {in, POLLOUT, 0};
    if (::poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in) {
        const ssize_t w =
            ::write(in, options.standardInput.data() + written, options.standardInput.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        // A hard error such as EPIPE stops feeding the input, but the outputs are still drained.
        if (w < 0 && errno != EAGAIN && errno != EINTR) closeIfOpen(in);
        if (written == options.standardInput.size()) closeIfOpen(in);
        continue;
      }
      char buffer[65536];
      const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
      if (r > 0) {
        (fds[i].fd == out ? result.standardOutput : result.standardError)
            .append(buffer, static_cast<std::size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        // End-of-file or a hard read error retires that stream. EINTR and EAGAIN keep it for the
        // next poll.
        closeIfOpen(fds[i].fd == out ? out : err);
      }
    }
  }
  closeIfOpen(in);
  closeIfOpen(out);
  closeIfOpen(err);
  ::signal(SIGPIPE, oldPipe);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // exitStatus and signal keep their defaults unless the matching case holds. For example, a
  // program killed by SIGTERM sets only signal, to 15.
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool supportsLimitedChild() { return true; }

// Runs body in a forked copy whose files can't grow past fileSizeLimit bytes. Ignoring SIGXFSZ
// makes writes past the limit fail instead of ending the copy. The result is body's exit status
// (only its low 8 bits), 126 if setrlimit fails, or -1 if fork fails or the copy doesn't exit
// normally.
int runLimitedChild(std::uint64_t fileSizeLimit, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{fileSizeLimit, fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace suite_test
