// A registry of the running test's own for HKEY_LOCAL_MACHINE, empty at the
// start and gone at the end, so tests neither see nor change the machine's keys
// and can run side by side. Programs the test starts do not share it.
#pragma once

#include <memory>

namespace suite_test {

class ScopedRegistry {
 public:
  ScopedRegistry();
  ~ScopedRegistry();
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace suite_test
