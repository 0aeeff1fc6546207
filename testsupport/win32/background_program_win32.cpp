// suite_test/background_program.h on Windows: CreateProcessW with standard input from
// NUL and both outputs appended to the file, ended by TerminateProcess on its handle.
#include "process_win32.h"
#include "suite_test/background_program.h"

namespace suite_test {

// An empty argv starts nothing, and process_ keeps its default.
BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const std::string& outputFile,
                                     const RunOptions& options) {
  if (argv.empty()) return;
  // bInheritHandle is TRUE so the child can take these handles as its standard streams.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  // FILE_APPEND_DATA with OPEN_ALWAYS creates the file if needed and writes at its end, so a
  // second run adds to the first. The sharing flags let the test read the file meanwhile.
  HANDLE out = CreateFileW(widen(outputFile).c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE) {
    // Passing one handle for both outputs sends standard output and standard error to the same
    // file.
    const HANDLE process = startProcess(argv, options, in, out, out);
    if (process != nullptr) process_ = reinterpret_cast<std::intptr_t>(process);
  }
  // This process's copies are closed whether or not the start worked.
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
}

BackgroundProgram::~BackgroundProgram() {
  stop();
  // stop runs first. The handle is then closed only if a process was ever started.
  if (started()) CloseHandle(reinterpret_cast<HANDLE>(process_));
}

std::int64_t BackgroundProgram::processId() const {
  return started() ? GetProcessId(reinterpret_cast<HANDLE>(process_)) : 0;
}

bool BackgroundProgram::running() {
  if (!started() || ended_) return false;
  // Any wait result other than a timeout, failure included, counts as ended. ended_ then stays
  // true, so later calls skip the wait.
  if (WaitForSingleObject(reinterpret_cast<HANDLE>(process_), 0) != WAIT_TIMEOUT) ended_ = true;
  return !ended_;
}

void BackgroundProgram::stop() {
  if (!running()) return;
  const HANDLE process = reinterpret_cast<HANDLE>(process_);
  TerminateProcess(process, 1);
  // The wait makes sure the process is gone before stop returns, and it ends with exit code 1.
  WaitForSingleObject(process, INFINITE);
  ended_ = true;
}

}  // namespace suite_test
