// Runs the built alertcast against a real snmptrapd on 127.0.0.1 and checks what the
// receiver decoded.
#include <net/if.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "suite_test/process.h"
#include "trap_receiver.h"

namespace alertcast_test {
namespace {

using ProgramRun = suite_test::RunResult;
using suite_test::runProgram;

constexpr const char kAlertcast[] = ALERTCAST_PATH;
constexpr const char kSuccess[] = "SNMP Trap Send Status = Success\n";
constexpr const char kLocalHost[] = "<local host>";
constexpr const char kNamespaceVariable[] = "ALERTCAST_TEST_IN_NETNS";

const char* const kBindingNames[] = {
    ".1.3.6.1.4.1.32473.1.4.3", ".1.3.6.1.4.1.32473.1.4.4", ".1.3.6.1.4.1.32473.1.4.5",
    ".1.3.6.1.4.1.32473.1.4.6", ".1.3.6.1.4.1.32473.1.4.7",
};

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
  return static_cast<std::uint32_t>(ms / 10 - 110376000000LL);
}

// The IPv4 address the local host's own name resolves to.
std::string localHostAddress() {
  char name[256] = {};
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
  arguments.insert(arguments.begin(), kAlertcast);
  return runProgram(arguments);
}

std::string at(const TrapReceiver& receiver) { return "127.0.0.1:" + std::to_string(receiver.port()); }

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

void PrintTo(const DeliveredCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kNoValues(5, "");

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}
const std::string kE = "\xC3\xA9";  // é in UTF-8, the locale's encoding: two bytes

// One case a line: the table stays as written.
// clang-format off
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
    {"InfoSeverity", Form::Colon, {"-t", "info"}, "vidava", kLocalHost, "3", kNoValues},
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
    {"OverLongValuesAreCutBetweenCharacters", Form::Colon, {"-h", repeated(kE, 600), "-n", repeated(kE, 300)},
     "vidava", kLocalHost, "2", {repeated(kE, 511), "", repeated(kE, 255), "", ""}},
};
// clang-format on

class DeliveredTrapTest : public testing::TestWithParam<DeliveredCase> {};

TEST_P(DeliveredTrapTest, ReceiverDecodesTheEvent) {
  const DeliveredCase& c = GetParam();
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  const std::string port = std::to_string(receiver.port());
  std::string destination = c.form == Form::Colon   ? "127.0.0.1:" + port
                            : c.form == Form::Slash ? "127.0.0.1/" + port
                                                    : "localhost:" + port;
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), destination);

  const std::uint32_t before = clockTicks();
  const ProgramRun run = runAlertcast(arguments);
  const std::uint32_t after = clockTicks();
  EXPECT_EQ(run.standardOutput, kSuccess);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 0);

  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  const ReceivedTrap& trap = traps[0];
  SCOPED_TRACE(trap.line);
  EXPECT_EQ(trap.version, "0");
  EXPECT_EQ(trap.community, c.community);
  EXPECT_EQ(trap.enterprise, ".1.3.6.1.4.1.32473");
  EXPECT_EQ(trap.agentAddress, c.agentAddress == kLocalHost ? localHostAddress() : c.agentAddress);
  EXPECT_EQ(trap.genericTrap, "6");
  EXPECT_EQ(trap.specificTrap, c.specificTrap);
  // Modulo 2^32, the time-stamp lies between the clock readings around the run.
  EXPECT_LE(static_cast<std::uint32_t>(trap.timeStamp - before), static_cast<std::uint32_t>(after - before));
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
  const char* destination = nullptr;  // instead of the receiver's address
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// One case a line: the table stays as written.
// clang-format off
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
// clang-format on

class RefusedTrapTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTrapTest, PrintsItsOutcomeAndSendsNothing) {
  const RefusedCase& c = GetParam();
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), c.destination != nullptr ? c.destination : at(receiver));
  const ProgramRun run = runAlertcast(arguments);
  EXPECT_EQ(run.standardOutput, c.out);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, c.exitStatus);

  // A marker trap sent afterwards is the only one the receiver ever logs.
  ASSERT_EQ(runAlertcast({at(receiver), "-e", "marker"}).standardOutput, kSuccess);
  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  ASSERT_EQ(traps[0].bindings.size(), 5u);
  EXPECT_EQ(traps[0].bindings[3].value, "marker");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTrapTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AlertcastProgramTest, NoArgumentsPrintsUsage) {
  const ProgramRun run = runAlertcast({});
  EXPECT_EQ(run.standardOutput, usage());
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 0);
}

// ---- Names and the local host, inside a private namespace with only loopback ------------

// Brings up "lo" in the namespace this process was started in.
bool bringLoopbackUp() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::snprintf(request.ifr_name, IFNAMSIZ, "lo");
  bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

// The host name of the private namespace, and the documentation address its hosts file
// gives it: not loopback, so a local-host default that fell back to 127.0.0.1 shows.
constexpr const char kNamespaceHostName[] = "alertcast-test-host";
constexpr const char kNamespaceHostAddress[] = "192.0.2.77";
constexpr const char kSourceHostName[] = "trap-source.test";
constexpr const char kSourceHostAddress[] = "192.0.2.88";

// Outside the namespace: runs `test` again in a private network, host-name and mount
// namespace (`unshare -n -u -m`), checks that it passed there and returns false. Inside:
// brings loopback up, names the host, bind-mounts a hosts file of its own over
// /etc/hosts and returns true. Loopback is the only interface there, so lookups of
// unknown names and every datagram stay on this machine.
bool insidePrivateNamespace(const std::string& test) {
  if (std::getenv(kNamespaceVariable) == nullptr) {
    const ProgramRun probe = runProgram({UNSHARE_PATH, "-n", "-u", "-m", "/bin/true"});
    if (probe.exitStatus != 0) {
      [&] {
        GTEST_SKIP() << "private namespaces are unavailable here (unshare -n -u -m: " << probe.standardError
                     << ")";
      }();
      return false;
    }
    char self[PATH_MAX] = {};
    EXPECT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const ProgramRun inner =
        runProgram({UNSHARE_PATH, "-n", "-u", "-m", "/usr/bin/env", std::string(kNamespaceVariable) + "=1",
                    self, "--gtest_filter=" + test});
    EXPECT_EQ(inner.exitStatus, 0) << inner.standardOutput << inner.standardError;
    EXPECT_NE(inner.standardOutput.find("[  PASSED  ] 1 test."), std::string::npos) << inner.standardOutput;
    return false;
  }
  EXPECT_TRUE(bringLoopbackUp());
  EXPECT_EQ(sethostname(kNamespaceHostName, sizeof kNamespaceHostName - 1), 0);
  char hosts[] = "/tmp/alertcast-hosts-XXXXXX";
  const int fd = mkstemp(hosts);
  EXPECT_GE(fd, 0);
  const std::string text = std::string("127.0.0.1 localhost\n::1 localhost ip6-localhost\n") +
                           kNamespaceHostAddress + " " + kNamespaceHostName + "\n" + kSourceHostAddress +
                           " " + kSourceHostName + "\n";
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  chmod(hosts, 0644);
  const bool mounted = mount(hosts, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
  unlink(hosts);
  EXPECT_TRUE(mounted) << "cannot bind-mount the hosts file";
  return mounted && !testing::Test::HasFailure();
}

TEST(UnresolvableNameTest, DestinationInsidePrivateNamespace) {
  if (!insidePrivateNamespace("UnresolvableNameTest.DestinationInsidePrivateNamespace")) return;
  for (const std::string name : {"no-such-host.invalid", "no-such-host.invalid:1162"}) {
    const ProgramRun run = runAlertcast({name, "-e", "x"});
    EXPECT_EQ(run.standardOutput, "Invalid Address or DNS Name, " + name + "\n");
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

// The agent-addr for each source: the local host's own address (here 192.0.2.77, what
// the namespace's host name resolves to) unless the source is a usable IPv4 address or
// a name that resolves to one.
struct SourceCase {
  const char* name;
  std::vector<std::string> options;
  const char* agentAddress;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

const SourceCase kSources[] = {
    {"NoSource", {}, kNamespaceHostAddress},
    {"ZeroSource", {"-f", "0.0.0.0"}, kNamespaceHostAddress},
    {"IPv6Source", {"-f", "::1"}, kNamespaceHostAddress},
    {"UnresolvableSource", {"-f", "no-such-host.invalid"}, kNamespaceHostAddress},
    {"SourceHostName", {"-f", kSourceHostName}, kSourceHostAddress},
    {"SourceAddress", {"-f", "192.0.2.20"}, "192.0.2.20"},
};

class LocalHostSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(LocalHostSourceTest, AgentAddressInsidePrivateNamespace) {
  const SourceCase& c = GetParam();
  if (!insidePrivateNamespace(std::string("Sources/LocalHostSourceTest.AgentAddressInsidePrivateNamespace/") +
                              c.name)) {
    return;
  }
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), at(receiver));
  const ProgramRun run = runAlertcast(arguments);
  EXPECT_EQ(run.standardOutput, kSuccess);
  EXPECT_EQ(run.standardError, "");
  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0].agentAddress, c.agentAddress) << traps[0].line;
}

INSTANTIATE_TEST_SUITE_P(Sources, LocalHostSourceTest, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<SourceCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- A session the system refuses ---------------------------------------------------------

// gdb lets the socket call run and then replaces its result with the error, so the
// real program meets a refused socket.
struct RefusedSocketCase {
  const char* name;
  int error;
  const char* out;
};

void PrintTo(const RefusedSocketCase& c, std::ostream* os) { *os << c.name; }

const RefusedSocketCase kRefusedSockets[] = {
    {"NoFreeDescriptor", EMFILE, "SNMP Session Create Fail, SNMP++: Resource unavailable\n"},
    {"FamilyNotSupported", EAFNOSUPPORT, "SNMP Session Create Fail, SNMP++: Transport is not supported\n"},
};

class RefusedSocketTest : public testing::TestWithParam<RefusedSocketCase> {};

TEST_P(RefusedSocketTest, SessionCreateFailIsPrintedAndNothingIsSent) {
  const RefusedSocketCase& c = GetParam();
  if (runProgram({"/usr/bin/gdb", "--version"}).exitStatus != 0) GTEST_SKIP() << "gdb is not installed";
  TrapReceiver receiver;
  ASSERT_TRUE(receiver.running()) << receiver.failure();
  // LeakSanitizer cannot work under a debugger.
  const ProgramRun run = runProgram({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0",
                                     "/usr/bin/gdb", "-q",
                                     "-batch",       "-nx",
                                     "-ex",          "set startup-with-shell off",
                                     "-ex",          "catch syscall socket",
                                     "-ex",          "run",
                                     "-ex",          "continue",
                                     "-ex",          "set $rax = -" + std::to_string(c.error),
                                     "-ex",          "continue",
                                     "--args",       kAlertcast,
                                     at(receiver),   "-e",
                                     "refused"});
  EXPECT_NE(run.standardOutput.find(c.out), std::string::npos) << run.standardOutput << run.standardError;
  EXPECT_NE(run.standardOutput.find("exited normally"), std::string::npos) << run.standardOutput;  // status 0
  EXPECT_EQ(run.standardOutput.find("Trap Send Status"), std::string::npos) << run.standardOutput;

  // A marker trap sent afterwards is the only one the receiver ever logs.
  ASSERT_EQ(runAlertcast({at(receiver), "-e", "marker"}).standardOutput, kSuccess);
  const std::vector<ReceivedTrap> traps = receiver.waitForTraps(1);
  ASSERT_EQ(traps.size(), 1u);
  ASSERT_EQ(traps[0].bindings.size(), 5u);
  EXPECT_EQ(traps[0].bindings[3].value, "marker");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSocketTest, testing::ValuesIn(kRefusedSockets),
                         [](const testing::TestParamInfo<RefusedSocketCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace alertcast_test
