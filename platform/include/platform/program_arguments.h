// A program's command-line arguments in UTF-8, on every system.
//
// On Windows the C runtime hands main() its arguments in the ANSI code page, which loses
// every character outside it; the arguments are therefore taken again from the wide
// command line the system keeps. On POSIX they are main()'s own.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ProgramArguments {
 public:
  // `argc` and `argv` as main() received them: used on POSIX, and on Windows only when the
  // system's command line cannot be split.
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int count() const noexcept { return static_cast<int>(arguments_.size()); }
  // An argument vector as main() has it, ending in a null pointer; valid while this object lives.
  char** vector() noexcept { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

}  // namespace platform
