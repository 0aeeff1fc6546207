// suite_test/background_program.h on POSIX: fork and exec, ended by SIGTERM and reaped
// by its process id.
#include "child_environment_posix.h"
#include "suite_test/background_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace suite_test {

// Leaves process_ at kNone, so started() is false, when argv is empty, either file fails to open
// or fork fails.
BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const std::string& outputFile,
                                     const RunOptions& options) {
  if (argv.empty()) return;
  // Everything the child needs is made before fork, so the child calls nothing that allocates.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // O_CLOEXEC keeps these descriptors out of the executed program; the dup2 copies on 0-2 lack the
  // flag, so only the standard streams survive exec.
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (in < 0 || out < 0) {
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return;
  }
  ChildEnvironment environment(options);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    // Status 126 means the folder change failed and 127 means exec failed, as a shell reports
    // them.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // Runs in the parent whether or not fork succeeded.
  environment.restore();
  ::close(in);
  ::close(out);
  if (pid > 0) process_ = pid;
}

BackgroundProgram::~BackgroundProgram() { stop(); }

std::int64_t BackgroundProgram::processId() const { return started() ? process_ : 0; }

bool BackgroundProgram::running() {
  if (!started() || ended_) return false;
  int status = 0;
  pid_t reaped;
  // With WNOHANG, 0 means still running; EINTR retries, and any other result (the pid, or an
  // error) counts as ended.
  while ((reaped = ::waitpid(static_cast<pid_t>(process_), &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (reaped != 0) ended_ = true;
  return !ended_;
}

void BackgroundProgram::stop() {
  // running() reaps an already ended program, so SIGTERM only goes to an unreaped pid.
  if (!running()) return;
  ::kill(static_cast<pid_t>(process_), SIGTERM);
  int status = 0;
  // The blocking wait reaps the child, leaving no zombie.
  while (::waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
  }
  ended_ = true;
}

}  // namespace suite_test
