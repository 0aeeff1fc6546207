// Running programs and pieces of a test in processes of their own.
//
// runProgram starts a built program (or a tool on PATH) with a changed environment,
// optional standard input, an optional limit on the size of the files it writes and an
// optional wrapper command (setpriv, unshare, ...), and gives back its exit status and
// everything it printed. runLimitedChild runs a piece of the test itself under a
// file-size limit in a copy of the test process, for the tests that exercise the
// system's real limit rather than the platform layer's fault hook.
//
// The interface names no system facility; posix/ and win32/ implement it. Windows
// has no limit on the size of the files a process writes: there a run that asks
// for fileSizeLimit is not started, and runLimitedChild is POSIX only
// (supportsLimitedChild says so, and the tests skip). On Windows the exit status
// is the whole 32-bit code and `signal` is always 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace suite_test {

struct RunOptions {
  std::vector<std::pair<std::string, std::string>> setEnvironment;  // name, value
  std::vector<std::string> unsetEnvironment;
  std::string standardInput;         // written to the program, then closed
  std::uint64_t fileSizeLimit = 0;   // 0: none; the signal such a limit may raise keeps its default
  std::vector<std::string> wrapper;  // a command placed before the program
  std::string workingDirectory;      // empty: the test's own
};

struct RunResult {
  bool started = false;  // false when the program could not be started at all
  int exitStatus = -1;   // the status as the parent sees it; -1 when a signal ended it
  int signal = 0;        // the signal that ended it, 0 otherwise
  std::string standardOutput;
  std::string standardError;
};

// Runs `argv` (argv[0] looked up on PATH unless it holds a separator) and waits for it.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// Whether runLimitedChild can run here.
bool supportsLimitedChild();

// Runs `body` in a copy of this process whose file writes stop at `fileSizeLimit` bytes,
// with the signal for an exceeded limit ignored so writes fail with the system's
// "file too large" error instead. Returns what `body` returned, or -1 when the child
// did not end normally.
int runLimitedChild(std::uint64_t fileSizeLimit, const std::function<int()>& body);

}  // namespace suite_test
