// The environment a child started by fork takes: the options' changes are made in the
// parent just before fork, so the child needs no allocation, and taken back right after.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite_test/process.h"

namespace suite_test {

class ChildEnvironment {
 public:
  // Sets and unsets what `options` names in this process's environment.
  explicit ChildEnvironment(const RunOptions& options);
  // Puts the environment back (the parent's part, after fork); the destructor does too.
  void restore();
  ~ChildEnvironment() { restore(); }
  ChildEnvironment(const ChildEnvironment&) = delete;
  ChildEnvironment& operator=(const ChildEnvironment&) = delete;

 private:
  void remember(const std::string& name);

  std::vector<std::pair<std::string, std::string>> saved_;
  std::vector<std::string> savedUnset_;
};

}  // namespace suite_test
