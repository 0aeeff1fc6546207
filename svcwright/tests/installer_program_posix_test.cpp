// Runs the built program against a temporary unit folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "suite_test/files.h"
#include "suite_test/ordinary_user.h"
#include "suite_test/process.h"

namespace {

using suite_test::folderEntries;
using suite_test::onPath;
using suite_test::readFile;

namespace fs = std::filesystem;

constexpr const char kNoPathBox[] =
    "Vantora Agent Installer\nYou have to specify the path to the Vantora Agent executable!\n\n";
constexpr const char kNotFoundBox[] =
    "Vantora Agent Installer\nThe specified Vantora Agent executable can\nnot be found. Please specify a "
    "different path name\nand try again.\n\n";
constexpr const char kSuccessBox[] =
    "Vantora Agent Installer\nVantora Agent Service installed successfully.\n\n";
constexpr const char kAgentExistsBox[] =
    "Vantora Agent Installer\nVantora Agent Service Installation failed.  The specified service already "
    "exists.\r\n (1073)\n\n";
constexpr const char kAgentBadNameBox[] =
    "Vantora Agent Installer\nVantora Agent Service Installation failed.  The filename, directory name, or "
    "volume label syntax is incorrect.\r\n (123)\n\n";
constexpr const char kNoUnitFolderBox[] =
    "Vantora Agent Installer\nUnable to open Service Control Manager.  The database specified does not "
    "exist.\r\n (1065)\n\n";
constexpr const char kTooLargeBox[] =
    "Vantora Agent Installer\nVantora Agent Service Installation failed.  The file size exceeds the limit "
    "allowed and cannot be saved.\r\n (223)\n\n";
constexpr const char kAccessDeniedBox[] =
    "Vantora Agent Installer\nUnable to open Service Control Manager.  Access is denied.\r\n (5)\n\n";

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
  return s;
}

using Outcome = suite_test::RunResult;

// Runs `argv` (looked up on PATH) with VANTORA_UNIT_DIR set to `unitDir`.
Outcome run(const std::vector<std::string>& argv, const fs::path& unitDir,
            suite_test::RunOptions options = {}) {
  options.setEnvironment.emplace_back("VANTORA_UNIT_DIR", unitDir.string());
  return suite_test::runProgram(argv, options);
}

class InstallerProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& d : {units_, bin_, bin_ / "folder.exe"}) fs::create_directories(d);
    // Others may enter and read, so a program run without root's rights finds its files.
    fs::permissions(root_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    for (const char* name :
         {"agent.exe", "qxbsrv.exe", "QXBSRV.EXE", "Qxbsrv.exe", "my agent.exe", "it's.exe"}) {
      const fs::path p = bin_ / name;
      suite_test::writeFile(p, "#!/bin/sh\n");
      fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    }
  }

  void TearDown() override { fs::permissions(units_, fs::perms::owner_all, fs::perm_options::add); }

  std::string expand(const std::string& s) const { return replaceAll(s, "{bin}", bin_.string()); }

  Outcome runInstaller(const std::vector<std::string>& args, const fs::path& unitDir) {
    std::vector<std::string> argv{SVCWRIGHT_PROGRAM};
    for (const auto& a : args) argv.push_back(expand(a));
    return run(argv, unitDir);
  }

  suite_test::ScratchFolder root_{"svcwright"};
  const fs::path units_ = root_ / "units";
  const fs::path bin_ = root_ / "bin";
};

struct ProgramCase {
  const char* name;
  std::vector<std::string> args;  // "{bin}" stands for the folder of executables
  int runs;                       // the outcome of the last run is checked
  unsigned exitCode;              // the full code; a POSIX parent sees its low 8 bits
  const char* box;                // what the program writes to standard error
  const char* service;            // the unit expected afterwards, or null
  const char* description;
  const char* binary;  // the unit's binary path; "{bin}" as above
  bool enabled;
  bool missingUnitFolder = false;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

// One case a line: the table stays as written.
// clang-format off
const ProgramCase kProgramCases[] = {
    {"NoArgument", {}, 1, 1, kNoPathBox, nullptr, nullptr, nullptr, false},
    {"EmptyArgument", {""}, 1, 1, kNoPathBox, nullptr, nullptr, nullptr, false},
    {"SilentAlone", {"-s"}, 1, 1, kNotFoundBox, nullptr, nullptr, nullptr, false},
    {"SilentDirectlyBeforePath", {"-s{bin}/agent.exe"}, 1, 1, "", "Vantora_Agent", "Vantora Agent",
     "{bin}/agent.exe", true},
    {"SilentThenPath", {"-s", "{bin}/agent.exe"}, 1, 1, "", "Vantora_Agent", "Vantora Agent", "{bin}/agent.exe",
     true},
    {"MissingPath", {"{bin}/missing.exe"}, 1, 1, kNotFoundBox, nullptr, nullptr, nullptr, false},
    {"PathIsFolder", {"{bin}/folder.exe"}, 1, 1, kNotFoundBox, nullptr, nullptr, nullptr, false},
    {"QuotedPath", {"\"{bin}/agent.exe\""}, 1, 1, kNotFoundBox, nullptr, nullptr, nullptr, false},
    {"Agent", {"{bin}/agent.exe"}, 1, 1, kSuccessBox, "Vantora_Agent", "Vantora Agent", "{bin}/agent.exe", true},
    {"AgentAgain", {"{bin}/agent.exe"}, 2, 1073, kAgentExistsBox, "Vantora_Agent", "Vantora Agent",
     "{bin}/agent.exe", true},
    {"AgentPathWithBlank", {"{bin}/my", "agent.exe"}, 1, 1, kSuccessBox, "Vantora_Agent", "Vantora Agent",
     "{bin}/my agent.exe", true},
    {"AgentPathSystemdCannotRun", {"{bin}/it's.exe"}, 1, 123, kAgentBadNameBox, nullptr, nullptr, nullptr, false},
    {"MixedCaseTrapCatcherNameIsTheAgent", {"{bin}/Qxbsrv.exe"}, 1, 1, kSuccessBox, "Vantora_Agent",
     "Vantora Agent", "{bin}/Qxbsrv.exe", true},
    {"TrapCatcher", {"{bin}/qxbsrv.exe"}, 1, 1, "", "ZOVaveved", "RV5200 Trap Catcher", "{bin}/qxbsrv.exe", false},
    {"TrapCatcherAgain", {"{bin}/qxbsrv.exe"}, 2, 1, "", "ZOVaveved", "RV5200 Trap Catcher", "{bin}/qxbsrv.exe",
     false},
    {"TrapCatcherUpperCase", {"-s", "{bin}/QXBSRV.EXE"}, 1, 1, "", "ZOVaveved", "RV5200 Trap Catcher",
     "{bin}/QXBSRV.EXE", false},
    {"NoUnitFolder", {"{bin}/agent.exe"}, 1, 1065, kNoUnitFolderBox, nullptr, nullptr, nullptr, false, true},
};
// clang-format on

class InstallerProgramCaseTest : public InstallerProgramTest,
                                 public testing::WithParamInterface<ProgramCase> {};

TEST_P(InstallerProgramCaseTest, BoxesExitStatusAndUnits) {
  const ProgramCase& c = GetParam();
  const fs::path unitDir = c.missingUnitFolder ? root_ / "no-such-folder" : units_;
  Outcome outcome;
  for (int i = 0; i < c.runs; ++i) outcome = runInstaller(c.args, unitDir);
  EXPECT_EQ(outcome.exitStatus, static_cast<int>(c.exitCode & 0xFF));
  EXPECT_EQ(outcome.standardError, c.box);
  EXPECT_EQ(outcome.standardOutput, "");

  if (!c.service) {
    EXPECT_TRUE(folderEntries(units_).empty());
    return;
  }
  const std::string unitName = std::string(c.service) + ".service";
  const fs::path unit = units_ / unitName;
  EXPECT_EQ(readFile(unit), std::string("[Unit]\nDescription=") + c.description +
                                "\n\n[Service]\nType=simple\nExecStart=\"" + expand(c.binary) +
                                "\"\n\n[Install]\nWantedBy=multi-user.target\n");
  const fs::path wants = units_ / "multi-user.target.wants";
  if (c.enabled) {
    EXPECT_EQ(folderEntries(units_), (std::set<std::string>{unitName, "multi-user.target.wants"}));
    EXPECT_EQ(folderEntries(wants), std::set<std::string>{unitName});
    EXPECT_EQ(fs::read_symlink(wants / unitName), unit);
  } else {
    EXPECT_EQ(folderEntries(units_), std::set<std::string>{unitName});
  }
  if (onPath("systemd-analyze")) {
    const Outcome verified = run({"systemd-analyze", "verify", unit.string()}, unitDir);
    EXPECT_EQ(verified.exitStatus, 0) << verified.standardOutput << verified.standardError;
  } else {
    std::cout << "systemd-analyze is not installed; unit not verified\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, InstallerProgramCaseTest, testing::ValuesIn(kProgramCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes anywhere, so this run gives up root first.
TEST_F(InstallerProgramTest, UnitFolderThatMayNotBeWrittenStopsAtTheManager) {
  fs::permissions(units_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  suite_test::RunOptions options;
  if (::geteuid() == 0) {
    options.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (!onPath("setpriv") || run({"true"}, units_, options).exitStatus != 0) {
      GTEST_SKIP() << "cannot give up root here (setpriv missing or not permitted)";
    }
  }
  const Outcome outcome = run({SVCWRIGHT_PROGRAM, (bin_ / "agent.exe").string()}, units_, options);
  EXPECT_EQ(outcome.exitStatus, 5);
  EXPECT_EQ(outcome.standardError, kAccessDeniedBox);
  EXPECT_TRUE(folderEntries(units_).empty());
}

// ------------------------------------------------- runs cut short and limits

// Where a run is killed: gdb stops it as it enters (or, with `afterCall`, as
// it leaves) the named system call, and kills it there.
struct KillPoint {
  const char* name;
  const char* syscall;
  bool afterCall;
  std::set<std::string> unitsLeft;  // the unit folder right after the kill
  std::set<std::string> wantsLeft;  // the enabling links right after the kill
  int nextStatus;                   // the next run's exit status
  const char* nextBox;
};

void PrintTo(const KillPoint& k, std::ostream* os) { *os << k.name; }

const char kUnit[] = "Vantora_Agent.service";
const char kWants[] = "multi-user.target.wants";

// One case a line: the table stays as written.
// clang-format off
const KillPoint kKillPoints[] = {
    {"WhileFlushingTheUnitText", "fsync", false, {}, {}, 1, kSuccessBox},
    {"BeforeTheEnablingLink", "symlinkat", false, {kWants}, {}, 1, kSuccessBox},
    {"BeforeTheUnitIsLinkedIntoPlace", "linkat", false, {kWants}, {kUnit}, 1, kSuccessBox},
    {"AfterTheUnitIsLinkedIntoPlace", "linkat", true, {kWants, kUnit}, {kUnit}, 1073 & 0xFF, kAgentExistsBox},
};
// clang-format on

class InstallerKilledTest : public InstallerProgramTest, public testing::WithParamInterface<KillPoint> {};

// Whatever step a run dies at, it leaves either nothing visible, a harmless
// enabling link, or the whole service, and the next run ends with the whole
// service enabled; no temporary file is left at any point.
TEST_P(InstallerKilledTest, NextRunFindsARepairableStateAndCompletesIt) {
  const KillPoint& k = GetParam();
  if (!onPath("gdb")) GTEST_SKIP() << "gdb is not installed";
  std::vector<std::string> gdb{"gdb",    "-q",
                               "-batch", "-nx",
                               "-ex",    "set startup-with-shell off",
                               "-ex",    std::string("catch syscall ") + k.syscall,
                               "-ex",    "run"};
  if (k.afterCall) gdb.insert(gdb.end(), {"-ex", "continue"});
  gdb.insert(gdb.end(), {"-ex", "info program", "-ex", "kill", "--args", SVCWRIGHT_PROGRAM,
                         (bin_ / "agent.exe").string()});
  const Outcome killed = run(gdb, units_);
  ASSERT_NE(killed.standardOutput.find(std::string("(call to syscall ") + k.syscall), std::string::npos)
      << "the run never reached " << k.syscall << ":\n"
      << killed.standardOutput << killed.standardError;
  EXPECT_EQ(killed.standardOutput.find("exited"), std::string::npos) << killed.standardOutput;
  EXPECT_EQ(folderEntries(units_), k.unitsLeft);
  if (k.unitsLeft.count(kWants)) {
    EXPECT_EQ(folderEntries(units_ / kWants), k.wantsLeft);
  }

  const Outcome next = runInstaller({"{bin}/agent.exe"}, units_);
  EXPECT_EQ(next.exitStatus, k.nextStatus);
  EXPECT_EQ(next.standardError, k.nextBox);
  EXPECT_EQ(folderEntries(units_), (std::set<std::string>{kUnit, kWants}));
  EXPECT_EQ(fs::read_symlink(units_ / kWants / kUnit), units_ / kUnit);
  EXPECT_EQ(readFile(units_ / kUnit),
            "[Unit]\nDescription=Vantora Agent\n\n[Service]\nType=simple\nExecStart=\"" +
                (bin_ / "agent.exe").string() + "\"\n\n[Install]\nWantedBy=multi-user.target\n");
}

INSTANTIATE_TEST_SUITE_P(KillPoints, InstallerKilledTest, testing::ValuesIn(kKillPoints),
                         [](const auto& info) { return std::string(info.param.name); });

// A unit cut short by the file-size limit is an error in the usual box, not a
// death by SIGXFSZ, and nothing of it stays; a larger limit lets it through.
TEST_F(InstallerProgramTest, FileSizeLimitIsReportedAndLeavesNothing) {
  struct Limit {
    std::uint64_t bytes;  // 1: not even the first line fits
    int status;
    const char* box;
  };
  for (const Limit& l :
       {Limit{1, 223, kTooLargeBox}, Limit{40, 223, kTooLargeBox}, Limit{4096, 1, kSuccessBox}}) {
    SCOPED_TRACE("limit " + std::to_string(l.bytes));
    fs::remove_all(units_);
    fs::create_directory(units_);
    suite_test::RunOptions limited;
    limited.fileSizeLimit = l.bytes;
    const Outcome outcome = run({SVCWRIGHT_PROGRAM, (bin_ / "agent.exe").string()}, units_, limited);
    EXPECT_EQ(outcome.exitStatus, l.status);
    EXPECT_EQ(outcome.standardError, l.box);
    if (l.status == 1) {
      EXPECT_EQ(folderEntries(units_), (std::set<std::string>{kUnit, kWants}));
    } else {
      EXPECT_TRUE(folderEntries(units_).empty());
    }
  }
}

// The check only opens the path: a FIFO with nobody at the other end neither
// blocks the run nor is read.
TEST_F(InstallerProgramTest, FifoPathIsOpenedWithoutWaiting) {
  const fs::path fifo = bin_ / "agent-fifo.exe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0755), 0);
  const Outcome outcome = run({"timeout", "20", SVCWRIGHT_PROGRAM, fifo.string()}, units_);
  EXPECT_EQ(outcome.exitStatus, 1) << "124 means the open blocked";
  EXPECT_EQ(outcome.standardError, kSuccessBox);
  EXPECT_EQ(folderEntries(units_), (std::set<std::string>{kUnit, kWants}));
}

// Hidden temporaries of this unit left by processes that have ended are
// removed; one of a process still running, and other units' files, stay.
TEST_F(InstallerProgramTest, StrandedTemporariesOfTheUnitAreRemoved) {
  const std::string dead = std::string(".") + kUnit + ".999999999.0.tmp";  // above any pid_max
  const std::string alive = std::string(".") + kUnit + "." + std::to_string(::getpid()) + ".0.tmp";
  const std::string otherUnit = ".Other.service.999999999.0.tmp";
  const std::string notOurs = std::string(".") + kUnit + ".999999999.0.tmp.keep";
  for (const auto& name : {dead, alive, otherUnit, notOurs}) suite_test::writeFile(units_ / name, "[Unit]\n");
  const Outcome outcome = runInstaller({"{bin}/agent.exe"}, units_);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(folderEntries(units_), (std::set<std::string>{kUnit, kWants, alive, otherUnit, notOurs}));
}

// An exclusive lock that another user holds on `path` while this object
// lives: flock(1) run through `wrapper` takes it, says so, and keeps it until
// its standard input is closed.
class LockHeldElsewhere {
 public:
  LockHeldElsewhere(const std::vector<std::string>& wrapper, const fs::path& path) {
    std::vector<std::string> argv = wrapper;
    argv.insert(argv.end(), {"flock", "-x", "-n", path.string(), "-c", "echo locked; read line"});
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(&a[0]);
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toHolder_ = in[1];
    char said[7] = {};
    held_ = pid_ > 0 && ::read(out[0], said, sizeof said) == static_cast<ssize_t>(sizeof said) &&
            std::string(said, sizeof said) == "locked\n";
    ::close(out[0]);
  }
  ~LockHeldElsewhere() {
    if (toHolder_ >= 0) ::close(toHolder_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int toHolder_ = -1;
  bool held_ = false;
};

// The check opens the program without asking for a lock, so an ordinary user
// who may read the agent and locks it cannot stop root's install.
TEST_F(InstallerProgramTest, AnotherUsersLockOnTheProgramDoesNotStopTheInstall) {
  std::string whyNot;
  const std::vector<std::string> asNobody = suite_test::ordinaryUserWrapper(whyNot);
  if (asNobody.empty()) GTEST_SKIP() << whyNot;
  LockHeldElsewhere lock(asNobody, bin_ / "agent.exe");
  ASSERT_TRUE(lock.held()) << "the other user could not lock the program";

  const Outcome outcome = runInstaller({"{bin}/agent.exe"}, units_);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.standardError, kSuccessBox);
  EXPECT_EQ(folderEntries(units_), (std::set<std::string>{kUnit, kWants}));
}

}  // namespace
