// The Windows side of ScopedEnvironment: the C runtime's copy, which getenv reads.
#include <cstdlib>

#include "suite_test/scoped_environment.h"

namespace suite_test {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  _putenv_s(name_.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
  // An empty value removes the variable.
  _putenv_s(name_.c_str(), old_ ? old_->c_str() : "");
}

}  // namespace suite_test
