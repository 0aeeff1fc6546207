// The service manager as systemd unit files: the unit text, enabling links, the unit
// folder and its rights are POSIX matters, so POSIX only.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/fault_injection.h"
#include "platform/service_manager.h"
#include "suite_test/case_name.h"
#include "suite_test/files.h"
#include "suite_test/process.h"
#include "suite_test/scoped_environment.h"
#include "systemd_unit.h"

namespace {

using suite_test::folderEntries;
using suite_test::onPath;
using suite_test::readFile;

namespace fs = std::filesystem;
using namespace platform;

// Runs `systemd-analyze verify` on a unit file; returns its exit status and
// fills `output` with what it printed.
int verifyUnit(const fs::path& unit, std::string& output) {
  // Output and error are joined so a failure shows whatever systemd-analyze printed on either
  // stream.
  const suite_test::RunResult run = suite_test::runProgram({"systemd-analyze", "verify", unit.string()});
  output = run.standardOutput + run.standardError;
  return run.exitStatus;
}

// The one service the tests create: the name gives the unit file Vantora_Agent.service,
// displayName its Description and binaryPath its ExecStart. startType defaults to automatic, so
// the service is enabled unless a test passes another.
ServiceConfig agentConfig(const std::string& binary, std::uint32_t startType = kServiceAutoStart) {
  ServiceConfig c;
  c.serviceName = "Vantora_Agent";
  c.displayName = "Vantora Agent";
  c.serviceType = kServiceWin32OwnProcess;
  c.startType = startType;
  c.binaryPath = binary;
  return c;
}

// Each test gets a scratch root with a units folder, which VANTORA_UNIT_DIR points the manager at,
// and a bin folder holding the executable agent_ made in SetUp.
class ServiceManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(units_);
    fs::create_directories(bin_);
    agent_ = makeExecutable("agent.exe");
  }

  // Gives the owner full rights on the units folder again, in case a test took write away from it.
  void TearDown() override { fs::permissions(units_, fs::perms::owner_all, fs::perm_options::add); }

  // A one-line shell script made 0755, so systemd-analyze verify finds an executable file at the
  // path.
  std::string makeExecutable(const std::string& name) {
    const fs::path p = bin_ / name;
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
    return p.string();
  }

  // Comparing unitFolderOf with units_ makes sure the manager writes into this test's scratch
  // folder and not the default unit directory.
  void openManager(ServiceManager& manager) {
    ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
    ASSERT_EQ(unitFolderOf(manager), units_.string());
  }

  // Members are built in order: the scratch root, the paths below it, then the variable naming
  // units_, read when a manager is opened.
  suite_test::ScratchFolder root_{"platform-svc"};
  const fs::path units_ = root_ / "units";
  const fs::path bin_ = root_ / "bin";
  suite_test::ScopedEnvironment unitDir_{"VANTORA_UNIT_DIR", units_.string()};
  std::string agent_;
};

// Exact unit text: '%' in the Description is doubled to "%%", and a binary path with a blank is
// put in double quotes in ExecStart.
TEST_F(ServiceManagerTest, UnitFileNamesTheServiceItsDescriptionAndTheBinary) {
  ServiceConfig config = agentConfig("/opt/vantora/bin/agent 2.exe");
  config.displayName = "Vantora Agent 100%";
  std::string text;
  ASSERT_EQ(unitFileText(config, text), kErrorSuccess);
  EXPECT_EQ(text,
            "[Unit]\n"
            "Description=Vantora Agent 100%%\n"
            "\n"
            "[Service]\n"
            "Type=simple\n"
            "ExecStart=\"/opt/vantora/bin/agent 2.exe\"\n"
            "\n"
            "[Install]\n"
            "WantedBy=multi-user.target\n");
}

// A start type and whether creating the service should also enable it with a link in
// kAutoStartWantsDirectory.
struct StartTypeCase {
  const char* name;
  std::uint32_t startType;
  bool enabled;
};

void PrintTo(const StartTypeCase& c, std::ostream* os) { *os << c.name; }

class ServiceManagerStartTypeTest : public ServiceManagerTest,
                                    public testing::WithParamInterface<StartTypeCase> {};

// Whatever the start type, the unit text equals the automatic-start text (expected uses the
// default), the file is 0644, and only automatic start adds the wants folder with a link to the
// unit.
TEST_P(ServiceManagerStartTypeTest, WritesTheUnitAndEnablesOnlyAutomaticStart) {
  ServiceManager manager;
  openManager(manager);
  Service service;
  ASSERT_EQ(manager.createService(agentConfig(agent_, GetParam().startType), service), kErrorSuccess);
  EXPECT_TRUE(service.isOpen());

  const fs::path unit = units_ / "Vantora_Agent.service";
  std::string expected;
  ASSERT_EQ(unitFileText(agentConfig(agent_), expected), kErrorSuccess);
  EXPECT_EQ(readFile(unit), expected);
  EXPECT_EQ(fs::status(unit).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  const fs::path link = units_ / kAutoStartWantsDirectory / "Vantora_Agent.service";
  if (GetParam().enabled) {
    EXPECT_EQ(folderEntries(units_),
              (std::set<std::string>{"Vantora_Agent.service", kAutoStartWantsDirectory}));
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), unit);
  } else {
    EXPECT_EQ(folderEntries(units_), std::set<std::string>{"Vantora_Agent.service"});
  }
  // systemd-analyze is optional: verify runs only where it is installed.
  if (onPath("systemd-analyze")) {
    std::string output;
    EXPECT_EQ(verifyUnit(unit, output), 0) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(StartTypes, ServiceManagerStartTypeTest,
                         testing::Values(StartTypeCase{"Automatic", kServiceAutoStart, true},
                                         StartTypeCase{"OnDemand", kServiceDemandStart, false},
                                         StartTypeCase{"Disabled", kServiceDisabled, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every call that creating a service makes, failed in turn: the error is
// reported, no unit and no enabling link stay, and a second try completes.
TEST_F(ServiceManagerTest, EachFailedStepLeavesNothingAndCanBeRetried) {
  // One successful create is counted first; calls[i] is how often steps[i] ran, and each of those
  // calls is then failed in turn.
  const FaultOperation steps[] = {FaultOperation::serviceCreate, FaultOperation::fileOpen,
                                  FaultOperation::fileWrite, FaultOperation::linkFile};
  const fs::path wants = units_ / kAutoStartWantsDirectory;
  std::uint64_t calls[std::size(steps)];
  {
    ServiceManager manager;
    openManager(manager);
    Service service;
    // Counting is on only around createService, so opening the manager adds nothing to the counts.
    clearFaults();
    countCalls(true);
    ASSERT_EQ(manager.createService(agentConfig(agent_), service), kErrorSuccess);
    countCalls(false);
    for (std::size_t i = 0; i < std::size(steps); ++i) calls[i] = faultCallCount(steps[i]);
    clearFaults();
  }
  // One service create and two links are required; the file open and write counts are taken as
  // measured.
  EXPECT_EQ(calls[0], 1u);
  EXPECT_EQ(calls[3], 2u) << "the enabling link, then the unit linked into place";
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    for (std::uint32_t nth = 1; nth <= calls[i]; ++nth) {
      SCOPED_TRACE(std::string(faultOperationName(steps[i])) + " call " + std::to_string(nth));
      // Each round starts from an empty units folder; the previous round's unit would otherwise
      // make the next create report kErrorServiceExists.
      fs::remove_all(units_);
      fs::create_directories(units_);
      ServiceManager manager;
      openManager(manager);
      Service service;
      {
        // Only the nth call of this operation fails, with kErrorDiskFull; once the scope ends, the
        // retry with the same manager and Service must succeed.
        ScopedFault fault(steps[i], nth, kErrorDiskFull);
        EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorDiskFull);
      }
      EXPECT_FALSE(service.isOpen());
      EXPECT_FALSE(fs::exists(units_ / "Vantora_Agent.service"));
      // The wants folder may have been made before the failure; it may stay but must be empty.
      if (fs::exists(wants)) {
        EXPECT_TRUE(folderEntries(wants).empty());
      }
      ASSERT_EQ(manager.createService(agentConfig(agent_), service), kErrorSuccess);
      EXPECT_EQ(fs::read_symlink(wants / "Vantora_Agent.service"), units_ / "Vantora_Agent.service");
    }
  }
}

// A unit already present is left as it was: kErrorServiceExists, Service not opened, nothing
// enabled.
TEST_F(ServiceManagerTest, ExistingUnitIsNeverReplaced) {
  const fs::path unit = units_ / "Vantora_Agent.service";
  std::ofstream(unit) << "unmodified";
  ServiceManager manager;
  openManager(manager);
  Service service;
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorServiceExists);
  EXPECT_FALSE(service.isOpen());
  EXPECT_EQ(readFile(unit), "unmodified");
  // Not enabled either, and no temporary file left behind.
  EXPECT_EQ(folderEntries(units_), std::set<std::string>{"Vantora_Agent.service"});

  // A dangling link under the unit's name takes the name too.
  fs::remove(unit);
  // A link whose target does not exist still takes the name; create must not write through it, so
  // the target stays absent.
  fs::create_symlink(root_ / "elsewhere.service", unit);
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorServiceExists);
  EXPECT_FALSE(fs::exists(root_ / "elsewhere.service"));
}

// A plain file where the wants folder belongs makes enabling fail with kErrorPathNotFound;
// afterwards the units folder holds only that file, unchanged, and no unit.
TEST_F(ServiceManagerTest, FailedEnablingLeavesNoUnitBehind) {
  // A file where the folder of enabling links belongs.
  std::ofstream(units_ / kAutoStartWantsDirectory) << "in the way";
  ServiceManager manager;
  openManager(manager);
  Service service;
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorPathNotFound);
  EXPECT_FALSE(service.isOpen());
  EXPECT_EQ(folderEntries(units_), std::set<std::string>{kAutoStartWantsDirectory});
  EXPECT_EQ(readFile(units_ / kAutoStartWantsDirectory), "in the way");
}

// A link already pointing at this service's unit is accepted and the unit written. A link for
// Other pointing elsewhere gives kErrorAlreadyExists, writes no Other.service and keeps the link's
// target.
TEST_F(ServiceManagerTest, EnablingLinkAlreadyThereIsKeptOnlyWhenItNamesTheUnit) {
  const fs::path wants = units_ / kAutoStartWantsDirectory;
  fs::create_directory(wants);
  fs::create_symlink(units_ / "Vantora_Agent.service", wants / "Vantora_Agent.service");
  ServiceManager manager;
  openManager(manager);
  Service service;
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorSuccess);
  EXPECT_TRUE(fs::is_regular_file(units_ / "Vantora_Agent.service"));

  ServiceConfig other = agentConfig(agent_);
  other.serviceName = "Other";
  fs::create_symlink("/usr/lib/systemd/system/Other.service", wants / "Other.service");
  EXPECT_EQ(manager.createService(other, service), kErrorAlreadyExists);
  EXPECT_FALSE(fs::exists(units_ / "Other.service"));
  EXPECT_EQ(fs::read_symlink(wants / "Other.service"), "/usr/lib/systemd/system/Other.service");
}

// A missing path and a path that is a file (agent_) both give kErrorDatabaseDoesNotExist and leave
// the manager closed.
TEST_F(ServiceManagerTest, OpeningNeedsAnExistingUnitFolder) {
  ServiceManager manager;
  ::setenv("VANTORA_UNIT_DIR", (root_ / "missing").c_str(), 1);
  EXPECT_EQ(manager.open(kScManagerCreateService), kErrorDatabaseDoesNotExist);
  EXPECT_FALSE(manager.isOpen());
  ::setenv("VANTORA_UNIT_DIR", agent_.c_str(), 1);
  EXPECT_EQ(manager.open(kScManagerCreateService), kErrorDatabaseDoesNotExist);

  // Trailing separators name the same folder.
  ::setenv("VANTORA_UNIT_DIR", (units_.string() + "//").c_str(), 1);
  EXPECT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  // "units//" resolves to the same folder string as units_.
  EXPECT_EQ(unitFolderOf(manager), units_.string());

  ::unsetenv("VANTORA_UNIT_DIR");
  // Unset and empty both fall back to kDefaultUnitDirectory.
  EXPECT_EQ(unitDirectory(), kDefaultUnitDirectory);
  ::setenv("VANTORA_UNIT_DIR", "", 1);
  EXPECT_EQ(unitDirectory(), kDefaultUnitDirectory);
}

// Connect rights alone cannot create: kErrorAccessDenied and nothing written. After close the
// error is kErrorInvalidHandle.
TEST_F(ServiceManagerTest, CreatingNeedsTheRightToCreate) {
  ServiceManager manager;
  ASSERT_EQ(manager.open(kScManagerConnect), kErrorSuccess);
  Service service;
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorAccessDenied);
  EXPECT_TRUE(folderEntries(units_).empty());
  manager.close();
  EXPECT_EQ(manager.createService(agentConfig(agent_), service), kErrorInvalidHandle);
}

// Root writes anywhere, so the child gives up root before it tries.
TEST_F(ServiceManagerTest, UnitFolderThatMayNotBeWrittenCannotBeOpenedToCreate) {
  // The root becomes 0755 and units_ 0555, so a process that is not root cannot write the unit
  // folder.
  fs::permissions(root_.path(), fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  fs::permissions(units_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Exit status the child uses when it cannot switch to ids 65534; the parent turns it into a
  // skip.
  constexpr int kCannotDrop = 99;
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child ends with _exit so it never goes on into the rest of the test run.
  if (pid == 0) {
    // Supplementary groups are dropped first and the group before the user: once setuid has given
    // up root, the process can no longer change its groups.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(kCannotDrop);
    }
    ServiceManager manager;
    // The same manager is opened twice; opening to create must be refused on the read-only folder,
    // opening to connect must still succeed.
    const Win32Error forCreate = manager.open(kScManagerCreateService);
    const Win32Error forConnect = manager.open(kScManagerConnect);
    ::_exit(forCreate == kErrorAccessDenied && forConnect == kErrorSuccess ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "expected access denied for creating, success for connecting";
}

// A config no unit can express and the error expected for it.
struct RefusedCase {
  const char* name;
  ServiceConfig config;
  Win32Error error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Starts from a valid config with an absolute binary path and applies one change, so each refused
// case differs from a valid one in one field.
ServiceConfig with(void (*change)(ServiceConfig&)) {
  ServiceConfig c = agentConfig("/opt/vantora/agent.exe");
  change(c);
  return c;
}

// Name problems (empty, separator, '@', blank, 248 characters) and binary path problems (relative,
// quoted, apostrophe, backslash, line break, trailing '/') give kErrorInvalidName; description
// problems (line break, trailing backslash, not UTF-8), boot start and service type 0x1 give
// kErrorInvalidParameter.
const RefusedCase kRefusedCases[] = {
    {"EmptyName", with([](ServiceConfig& c) { c.serviceName = ""; }), kErrorInvalidName},
    {"NameWithSeparator", with([](ServiceConfig& c) { c.serviceName = "../evil"; }), kErrorInvalidName},
    {"NameWithAt", with([](ServiceConfig& c) { c.serviceName = "agent@1"; }), kErrorInvalidName},
    {"NameWithBlank", with([](ServiceConfig& c) { c.serviceName = "Vantora Agent"; }), kErrorInvalidName},
    {"NameTooLong", with([](ServiceConfig& c) { c.serviceName = std::string(248, 'a'); }), kErrorInvalidName},
    {"RelativeBinary", with([](ServiceConfig& c) { c.binaryPath = "agent.exe"; }), kErrorInvalidName},
    {"DotRelativeBinary", with([](ServiceConfig& c) { c.binaryPath = "./agent.exe"; }), kErrorInvalidName},
    {"QuotedBinary", with([](ServiceConfig& c) { c.binaryPath = "\"/opt/agent.exe\""; }), kErrorInvalidName},
    {"BinaryWithApostrophe", with([](ServiceConfig& c) { c.binaryPath = "/opt/it's.exe"; }),
     kErrorInvalidName},
    {"BinaryWithBackslash", with([](ServiceConfig& c) { c.binaryPath = "/opt/a\\b.exe"; }),
     kErrorInvalidName},
    {"BinaryWithLineBreak", with([](ServiceConfig& c) { c.binaryPath = "/opt/a\nExecStartPre=/bin/sh"; }),
     kErrorInvalidName},
    {"BinaryIsFolder", with([](ServiceConfig& c) { c.binaryPath = "/opt/"; }), kErrorInvalidName},
    {"DescriptionWithLineBreak", with([](ServiceConfig& c) { c.displayName = "Agent\n[Service]"; }),
     kErrorInvalidParameter},
    {"DescriptionEndingInBackslash", with([](ServiceConfig& c) { c.displayName = "Agent\\"; }),
     kErrorInvalidParameter},
    {"DescriptionNotUtf8", with([](ServiceConfig& c) { c.displayName = "Agent \xff"; }),
     kErrorInvalidParameter},
    {"BootStart", with([](ServiceConfig& c) { c.startType = kServiceBootStart; }), kErrorInvalidParameter},
    {"DriverType", with([](ServiceConfig& c) { c.serviceType = 0x1; }), kErrorInvalidParameter},
};

class ServiceManagerRefusedTest : public ServiceManagerTest,
                                  public testing::WithParamInterface<RefusedCase> {};

// A refusing unitFileText leaves its output as it was; createService writes nothing into the units
// folder and no evil.service beside it in the scratch root.
TEST_P(ServiceManagerRefusedTest, RefusesWhatAUnitCannotSayAndWritesNothing) {
  std::string text = "untouched";
  EXPECT_EQ(unitFileText(GetParam().config, text), GetParam().error);
  EXPECT_EQ(text, "untouched");
  ServiceManager manager;
  openManager(manager);
  Service service;
  EXPECT_EQ(manager.createService(GetParam().config, service), GetParam().error);
  EXPECT_TRUE(folderEntries(units_).empty());
  EXPECT_TRUE(folderEntries(root_.path()).count("evil.service") == 0);
}

INSTANTIATE_TEST_SUITE_P(Configs, ServiceManagerRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// systemd itself reads each unit back: `verify` fails when the command it
// parsed out of ExecStart names no executable file, so passing it shows that
// the path survived quoting exactly.
class ServiceManagerBinaryNameTest : public ServiceManagerTest,
                                     public testing::WithParamInterface<const char*> {};

// The name becomes a real executable in bin_ written into a disabled unit; verify passing shows
// systemd parsed ExecStart back to that file, and renaming the file away must make verify fail.
TEST_P(ServiceManagerBinaryNameTest, SystemdReadsTheBinaryPathBackExactly) {
  if (!onPath("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";
  const std::string binary = makeExecutable(GetParam());
  ServiceManager manager;
  openManager(manager);
  Service service;
  ASSERT_EQ(manager.createService(agentConfig(binary, kServiceDisabled), service), kErrorSuccess);
  std::string output;
  EXPECT_EQ(verifyUnit(units_ / "Vantora_Agent.service", output), 0) << output;

  // With the binary gone the same unit fails, so passing means systemd found this very file.
  fs::rename(binary, binary + "~");
  EXPECT_NE(verifyUnit(units_ / "Vantora_Agent.service", output), 0);
}

// Names with blanks, '%', '$' forms, ';', '#', '*', a UTF-8 letter and a lone non-UTF-8 byte, each
// of which the unit's quoting must carry through; caseName turns each into a test name.
INSTANTIATE_TEST_SUITE_P(Names, ServiceManagerBinaryNameTest,
                         testing::Values("plain.exe", "with blank.exe", "trailing blank ", "per%cent.exe",
                                         "per%%n.exe", "dollar$HOME.exe", "dollar${PATH}.exe",
                                         "semi;colon.exe", "hash#.exe", "utf8-\xc3\xa9.exe",
                                         "latin1-\xe9.exe", "star*.exe"),
                         [](const auto& info) { return suite_test::caseName(info.param); });

}  // namespace
