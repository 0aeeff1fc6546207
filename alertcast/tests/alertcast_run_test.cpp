// One run of the program when the system refuses its sockets or a name: what it prints and returns.
#include "alertcast_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/network.h"
#include "settings.h"
#include "snmp_status.h"

namespace alertcast {
namespace {

struct Outcome {
  std::string out;
  int status;
};

Outcome run(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "alertcast");
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  Settings settings;
  Outcome outcome;
  outcome.status = runAlertcast(static_cast<int>(arguments.size()), argv.data(), settings, out);
  std::rewind(out);
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) outcome.out.append(buffer, n);
  std::fclose(out);
  return outcome;
}

TEST(AlertcastRunTest, RefusedSocketsStartComesFirstAndEndsTheRun) {
  platform::ScopedFault fault(platform::FaultOperation::networkStartup, 1, platform::kWsaSystemNotReady, 0);
  // Before the arguments are looked at: no usage text, and a malformed option's -1 never comes.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"127.0.0.1:1162", "-C", "x"}, {"127.0.0.1:1162", "-e", "x"}}) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.out, "WSAStartup failed: 10091\n");
    EXPECT_EQ(outcome.status, 0);
  }
  // Nothing was looked up before the refusal.
  EXPECT_EQ(platform::faultCallCount(platform::FaultOperation::nameLookup), 0u);
}

TEST(AlertcastRunTest, NameTheResolverCannotFindIsAnInvalidAddress) {
  // Every lookup fails before it reaches the resolver, so nothing leaves the machine.
  platform::ScopedFault fault(platform::FaultOperation::nameLookup, 1, platform::kWsaHostNotFound, 0);
  for (const std::string name : {"station.test", "station.test:1162"}) {
    const Outcome outcome = run({name, "-e", "x"});
    EXPECT_EQ(outcome.out, "Invalid Address or DNS Name, " + name + "\n");
    EXPECT_EQ(outcome.status, 0);
  }
}

TEST(AlertcastRunTest, SocketErrorsBecomeTheProgramsStatuses) {
  struct Case {
    platform::Win32Error error;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {platform::kWsaeAddressInUse, kSnmpTransportInUse},
      {platform::kWsaeTooManySockets, kSnmpResourceUnavailable},
      {platform::kWsaeNoBufferSpace, kSnmpResourceUnavailable},
      {platform::kErrorNotEnoughMemory, kSnmpResourceUnavailable},
      {platform::kWsaeFamilyNotSupported, kSnmpTransportUnsupported},
      {platform::kWsaSystemNotReady, kSnmpTransportUnsupported},
      {platform::kErrorSuccess, kSnmpTransportUnsupported},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(openFailureStatus(c.error), c.status) << c.error;
}

}  // namespace
}  // namespace alertcast
