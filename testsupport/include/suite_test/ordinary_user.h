// Running an attacker's step as an ordinary user (nobody, 65534) from a test
// that runs as root, as the tests of who may change what do. POSIX only.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "suite_test/files.h"
#include "suite_test/process.h"

namespace suite_test {

// The wrapper (RunOptions::wrapper) that runs a program as user and group 65534
// with no supplementary groups. Empty, with `whyNot` set, when this process is
// not root or setpriv is missing or not permitted.
inline std::vector<std::string> ordinaryUserWrapper(std::string& whyNot) {
  if (::geteuid() != 0) {
    whyNot = "the test must run as root to act as another, ordinary user";
    return {};
  }
  std::vector<std::string> wrapper{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  RunOptions options;
  options.wrapper = wrapper;
  if (!onPath("setpriv") || runProgram({"true"}, options).exitStatus != 0) {
    whyNot = "cannot run as an ordinary user here (setpriv missing or not permitted)";
    return {};
  }
  return wrapper;
}

// Runs the shell command `script` as that user; `$1` .. are `args`.
inline RunResult runAsOrdinaryUser(const std::vector<std::string>& wrapper, const std::string& script,
                                   const std::vector<std::string>& args = {}) {
  RunOptions options;
  options.wrapper = wrapper;
  std::vector<std::string> argv{"sh", "-c", script, "attacker"};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, options);
}

}  // namespace suite_test
