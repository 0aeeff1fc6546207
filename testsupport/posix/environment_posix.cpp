// The POSIX side of ScopedEnvironment.
#include <cstdlib>

#include "suite_test/scoped_environment.h"

namespace suite_test {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
  // old_ stays empty when the name was unset, and the destructor reads that as a request to remove
  // it.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

// Puts back the value seen at construction, or removes the name if it had none.
ScopedEnvironment::~ScopedEnvironment() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace suite_test
