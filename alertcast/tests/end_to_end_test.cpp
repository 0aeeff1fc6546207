// Runs the built alertcast against a real snmptrapd on 127.0.0.1 and checks what the
// receiver decoded.
#include <net/if.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "trap_receiver.h"

namespace alertcast_test {
namespace {

// Path of the program under test, supplied at build time as a macro.
constexpr const char kAlertcast[] = ALERTCAST_PATH;
// The exact standard output of a run whose trap was sent.
constexpr const char kSuccess[] = "SNMP Trap Send Status = Success\n";
// A marker for `DeliveredCase::agentAddress`; the test swaps it for `localHostAddress()` at check
// time.
constexpr const char kLocalHost[] = "<local host>";
// Only the presence of this variable is checked; it marks the run re-started inside the private
// network namespace.
constexpr const char kNamespaceVariable[] = "ALERTCAST_TEST_IN_NETNS";

// The five string bindings in the order the receiver decodes them: host, device, event number,
// event text, storage system.
const char* const kBindingNames[] = {
    ".1.3.6.1.4.1.32473.1.4.3", ".1.3.6.1.4.1.32473.1.4.4", ".1.3.6.1.4.1.32473.1.4.5",
    ".1.3.6.1.4.1.32473.1.4.6", ".1.3.6.1.4.1.32473.1.4.7",
};

// Built from `kAlertcast` because the program prints its name exactly as it was invoked.
std::string usage() {
  return std::string("\nusage: ") + kAlertcast +
         " destination [-f source] [-c community] [-h halcyra-host] [-d device] [-n event-num] "
         "[-e \"event text\"] [-s storage system] [-t severity]";
}

// Hundredths of a second since 2004-12-23 00:00:00 UTC, modulo 2^32, read from the clock.
std::uint32_t clockTicks() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // `ms / 10` gives hundredths of a second, and the cast to `uint32_t` wraps the difference modulo
  // 2^32.
  return static_cast<std::uint32_t>(ms / 10 - 110376000000LL);
}

// The IPv4 address the local host's own name resolves to.
std::string localHostAddress() {
  char name[256] = {};
  // Reads at most 255 bytes, so the zero-filled last byte always terminates the name.
  gethostname(name, sizeof name - 1);
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0) return "0.0.0.0";
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(list);
  return text;
}

ProgramRun runAlertcast(std::vector<std::string> arguments) {
  // Puts the program path in front so it becomes argv[0].
  arguments.insert(arguments.begin(), kAlertcast);
  return runProgram(arguments);
}

std::string at(const TrapReceiver& receiver) {
  return "127.0.0.1:" + std::to_string(receiver.port());
}

// ---- Traps that reach the station ----------------------------------------------------

enum class Form { Colon, Slash, Name };

struct DeliveredCase {
  const char* name;
  Form form;
  std::vector<std::string> options;
  std::string community;
  std::string agentAddress;  // kLocalHost: the local host's own address
  std::string specificTrap;
  std::vector<std::string> values;  // host, device, event number, event text, storage system
};

// Makes gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const DeliveredCase& c, std::ostream* os) { *os << c.name; }

// Every trap carries all five bindings; options that were not given arrive as empty strings.
const std::vector<std::string> kNoValues(5, "");

// The table fixes the severity mapping: no `-t` gives specific trap 2, "info" gives 3, "Warning"
// gives 4, "ERROR" gives 5 and "Fault" gives 6. A trailing option with no value, or a malformed
// one, is ignored, and the trap is still sent.
const DeliveredCase kDelivered[] = {
    {"WorkedExample", Form::Colon,
     {"-f", "192.0.2.20", "-h", "hostA", "-d", "disk12", "-n", "417", "-e", "Disk failed", "-s",
      "array7", "-t", "Fault"},
     "vidava", "192.0.2.20", "6",
     {"hostA", "disk12", "417", "Disk failed", "array7"}},
    {"OnlyDestination", Form::Colon, {}, "vidava", kLocalHost, "2", kNoValues},
    {"SlashPort", Form::Slash, {"-t", "Warning"}, "vidava", kLocalHost, "4", kNoValues},
    {"HostNameWithPort", Form::Name, {"-t", "ERROR"}, "vidava", kLocalHost, "5", kNoValues},
    {"EmptyCommunity", Form::Colon, {"-c", ""}, "", kLocalHost, "2", kNoValues},
    {"ZeroSource", Form::Colon, {"-f", "0.0.0.0", "-t", "info"}, "vidava", kLocalHost, "3",
     kNoValues},
    {"IPv6Source", Form::Colon, {"-f", "::1"}, "vidava", kLocalHost, "2", kNoValues},
    {"RepeatedOption", Form::Colon, {"-h", "first", "-c", "one", "-h", "second", "-c", "two"},
     "two", kLocalHost, "2", {"second", "", "", "", ""}},
    {"DashValue", Form::Colon, {"-e", "-d"}, "vidava", kLocalHost, "2", {"", "", "", "-d", ""}},
    {"LoneTrailingOption", Form::Colon, {"-n", "417", "-t"}, "vidava", kLocalHost, "2",
     {"", "", "417", "", ""}},
    {"MalformedTrailingOption", Form::Colon, {"-s", "array7", "--"}, "vidava", kLocalHost, "2",
     {"", "", "", "", "array7"}},
    // (snmptrapd itself refuses communities longer than 256 octets.)
    {"OverLongCopiedValues", Form::Colon,
     {"-h", std::string(1500, 'h'), "-n", std::string(700, 'n')}, "vidava", kLocalHost, "2",
     {std::string(1023, 'h'), "", std::string(511, 'n'), "", ""}},
};

class DeliveredTrapTest : public testing::TestWithParam<DeliveredCase> {};

TEST_P(DeliveredTrapTest, ReceiverDecodesTheEvent) {
  const DeliveredCase& c = GetParam();
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  const std::string port = std::to_string(receiver.port());
  // The destination is given as address:port, address/port or localhost:port; all three must reach
  // the receiver.
  std::string destination = c.form == Form::Colon   ? "127.0.0.1:" + port
                            : c.form == Form::Slash ? "127.0.0.1/" + port
                                                    : "localhost:" + port;
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), destination);

  // The two clock readings bracket the run, so the trap's time-stamp must fall between them.
  const std::uint32_t before = clockTicks();
  const ProgramRun run = runAlertcast(arguments);
  const std::uint32_t after = clockTicks();
  EXPECT_EQ(run.out, kSuccess);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);

  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  const ReceivedTrap& trap = traps[0];
  SCOPED_TRACE(trap.line);
  // Version "0" is SNMPv1, and generic trap 6 is enterprise-specific, so `specificTrap` carries
  // the severity.
  EXPECT_EQ(trap.version, "0");
  EXPECT_EQ(trap.community, c.community);
  EXPECT_EQ(trap.enterprise, ".1.3.6.1.4.1.32473");
  EXPECT_EQ(trap.agentAddress, c.agentAddress == kLocalHost ? localHostAddress() : c.agentAddress);
  EXPECT_EQ(trap.genericTrap, "6");
  EXPECT_EQ(trap.specificTrap, c.specificTrap);
  // Modulo 2^32, the time-stamp lies between the clock readings around the run.
  EXPECT_LE(static_cast<std::uint32_t>(trap.timeStamp - before),
            static_cast<std::uint32_t>(after - before));
  ASSERT_EQ(trap.bindings.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(trap.bindings[i].name, kBindingNames[i]);
    EXPECT_EQ(trap.bindings[i].type, "STRING");
    EXPECT_EQ(trap.bindings[i].value, c.values[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeliveredTrapTest, testing::ValuesIn(kDelivered),
                         [](const testing::TestParamInfo<DeliveredCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Runs that send nothing ---------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::vector<std::string> options;  // after the receiver's address
  std::string out;
  int exitStatus;
  // When null, the receiver's own address is used as the destination.
  const char* destination = nullptr;  // instead of the receiver's address
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Malformed options print the usage text and exit with 255. Send failures print a status line and
// exit with 0.
const RefusedCase kRefused[] = {
    {"UpperCaseOption", {"-C", "public"}, usage(), 255},
    {"LongOption", {"-h", "hostA", "-cx", "public"}, usage(), 255},
    {"TwoDashes", {"--", "x"}, usage(), 255},
    {"DashSecond", {"c-", "x"}, usage(), 255},
    {"MessageTooBig",
     {"-h", "hostA", "-e", std::string(5000, 'e')},
     "SNMP Trap Send Status = SNMP: Response PDU Too Big\n",
     0},
    {"IPv6Destination", {}, "SNMP Trap Send Status = SNMP++: Transport operation failed\n", 0,
     "::1"},
    {"IPv6DestinationWithPort", {"-e", "x"},
     "SNMP Trap Send Status = SNMP++: Transport operation failed\n", 0, "[::1]:1162"},
};

class RefusedTrapTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTrapTest, PrintsItsOutcomeAndSendsNothing) {
  const RefusedCase& c = GetParam();
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), c.destination != nullptr ? c.destination : at(receiver));
  const ProgramRun run = runAlertcast(arguments);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, c.exitStatus);

  // A marker trap sent afterwards is the only one the receiver ever logs.
  ASSERT_EQ(runAlertcast({at(receiver), "-e", "marker"}).out, kSuccess);
  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  ASSERT_EQ(traps[0].bindings.size(), 5u);
  // Binding 3 is the event text; if the refused run had sent a trap, it would be received first
  // and this check would fail.
  EXPECT_EQ(traps[0].bindings[3].value, "marker");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTrapTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AlertcastProgramTest, NoArgumentsPrintsUsage) {
  const ProgramRun run = runAlertcast({});
  // With no arguments, the program prints the usage text but exits with 0, unlike a malformed
  // option.
  EXPECT_EQ(run.out, usage());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

// ---- Names that do not resolve, inside a network namespace with only loopback ------------

// Brings up "lo" in the namespace this process was started in.
bool bringLoopbackUp() {
  // If the socket cannot be created, the first ioctl fails on the bad descriptor and the function
  // returns false.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::snprintf(request.ifr_name, IFNAMSIZ, "lo");
  bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  // The current flags are read first and only `IFF_UP` is added, so the interface's other flags
  // are kept.
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

TEST(UnresolvableNameTest, DestinationAndSourceInsideLoopbackOnlyNamespace) {
  if (std::getenv(kNamespaceVariable) == nullptr) {
    // Lookups of unknown names would leave the machine: run this test again in a network
    // namespace where nothing but loopback exists.
    const ProgramRun probe = runProgram({UNSHARE_PATH, "-n", "/bin/true"});
    if (probe.exitStatus != 0) {
      // `GTEST_SKIP` returns from the test here, so the outer run does not go on to re-run the
      // test.
      GTEST_SKIP() << "network namespaces are unavailable here (unshare -n: " << probe.err
                   << "); unresolvable names not tested";
    }
    char self[PATH_MAX] = {};
    // Reads at most `PATH_MAX - 1` bytes, so the zeroed buffer stays terminated; `readlink` itself
    // does not add a terminator.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const ProgramRun inner = runProgram(
        {UNSHARE_PATH, "-n", "/usr/bin/env", std::string(kNamespaceVariable) + "=1", self,
         "--gtest_filter=UnresolvableNameTest.DestinationAndSourceInsideLoopbackOnlyNamespace"});
    EXPECT_EQ(inner.exitStatus, 0) << inner.out << inner.err;
    // Checks the inner run's summary, so an inner run that matched no test or skipped fails here.
    EXPECT_NE(inner.out.find("[  PASSED  ] 1 test"), std::string::npos) << inner.out;
    return;
  }
  ASSERT_TRUE(bringLoopbackUp());

  for (const std::string name : {"no-such-host.invalid", "no-such-host.invalid:1162"}) {
    const ProgramRun run = runAlertcast({name, "-e", "x"});
    // Both the bare name and name:port get the same message, which quotes the argument as given;
    // the exit status is still 0.
    EXPECT_EQ(run.out, "Invalid Address or DNS Name, " + name + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }

  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  // A source name that does not resolve does not stop the send; the trap's agent address falls
  // back to the local host's own address.
  const ProgramRun run = runAlertcast({at(receiver), "-f", "no-such-host.invalid"});
  EXPECT_EQ(run.out, kSuccess);
  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0].agentAddress, localHostAddress());
}

}  // namespace
}  // namespace alertcast_test
