/*
 * Applies a run's environment changes to this process and takes them back. Before each name is
 * changed, its earlier value, or the fact that it was unset, is saved. restore replays the saved
 * values newest first, so the oldest record of a name is the one that sticks.
 */
#include "child_environment_posix.h"

#include <cstdlib>

namespace suite_test {

ChildEnvironment::ChildEnvironment(const RunOptions& options) {
  for (const auto& [name, value] : options.setEnvironment) {
    // The value is saved before it changes, so restore sees what this process had before the run.
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  for (const std::string& name : options.unsetEnvironment) {
    remember(name);
    ::unsetenv(name.c_str());
  }
}

void ChildEnvironment::remember(const std::string& name) {
  if (const char* old = std::getenv(name.c_str()))
    saved_.emplace_back(name, old);
  else
    savedUnset_.push_back(name);
}

void ChildEnvironment::restore() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) ::setenv(it->first.c_str(), it->second.c_str(), 1);
  for (const std::string& name : savedUnset_) ::unsetenv(name.c_str());
  // Clearing the records makes the destructor's second call to restore do nothing.
  saved_.clear();
  savedUnset_.clear();
}

}  // namespace suite_test
