// POSIX only: a process can be left without a free descriptor (RLIMIT_NOFILE), so the
// session's socket is refused for want of one.
#include "snmp_session.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "snmp_status.h"

namespace alertcast {
namespace {

// Allows no descriptor beyond those already open, so the session's socket is refused.
[[noreturn]] void openWithoutAFreeDescriptor() {
  const int next = dup(0);
  close(next);
  const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
  setrlimit(RLIMIT_NOFILE, &limit);
  Endpoint destination;
  destination.address = {127, 0, 0, 1};
  destination.port = 9;
  SnmpSession session;
  std::_Exit(session.open(destination) == kSnmpResourceUnavailable ? 0 : 1);
}

TEST(SnmpSessionTest, NoFreeDescriptorMeansResourceUnavailable) {
  // The library says nothing about the refusal on standard error.
  EXPECT_EXIT(openWithoutAFreeDescriptor(), testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace alertcast
