// A program running beside a test (a server the test talks to), started in the
// background and stopped by the process id it was started with, never by a name: the
// one way the suite's C++ tests run such a program (testsupport/background.sh is the
// shell's).
//
// Its standard input is the null device and its standard output and error are appended
// to one file, which the test reads to see what it did. The interface names no system
// facility; posix/ and win32/ implement it (a signal and waitpid on POSIX,
// TerminateProcess on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "suite_test/process.h"

namespace suite_test {

class BackgroundProgram {
 public:
  // Starts `argv` (argv[0] looked up on PATH unless it holds a separator) with the
  // environment and working folder of `options` (its standard input, file-size limit
  // and wrapper are not used here).
  BackgroundProgram(const std::vector<std::string>& argv, const std::string& outputFile,
                    const RunOptions& options = {});
  // Stops the program if it still runs.
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // Whether the program was started at all.
  bool started() const { return process_ != kNone; }
  // The system's id of the process (0 when it was not started).
  std::int64_t processId() const;
  // Whether it was started and has not ended yet; an ended program is waited for here.
  bool running();
  // Ends the program (SIGTERM on POSIX, as a server expects; TerminateProcess on
  // Windows) and waits for it. Does nothing once it has ended.
  void stop();

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t process_ = kNone;  // the process id (POSIX) or the process handle (Windows)
  bool ended_ = false;
};

}  // namespace suite_test
