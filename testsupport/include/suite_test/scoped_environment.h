// Sets an environment variable for the lifetime of the object and puts the old
// value (or its absence) back.
#pragma once

#include <optional>
#include <string>

namespace suite_test {

class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace suite_test
