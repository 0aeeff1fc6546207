// The installer when a step of creating the service fails: the platform layer's
// fault hook fails the chosen call, the run ends with that call's error in the
// usual box, and what it leaves lets the next run complete the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "installer.h"
#include "platform/fault_injection.h"
#include "suite_test/files.h"
#include "suite_test/process.h"
#include "suite_test/scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using platform::FaultOperation;

const char kUnit[] = "Vantora_Agent.service";
const char kWants[] = "multi-user.target.wants";

struct StepFault {
  const char* name;
  FaultOperation op;
  std::uint32_t nth;  // which call of `op` in the run
  platform::Win32Error error;
  const char* box;  // a pattern for what the run writes to standard error
};

void PrintTo(const StepFault& f, std::ostream* os) { *os << f.name; }

// The calls of a run, in order: the executable is opened (fileOpen 1), the
// service manager opened, the service created, the unit text written to a file
// without a name (fileOpen 2, fileWrite), the enabling link made (linkFile 1)
// and the unit linked into place (linkFile 2).
const StepFault kStepFaults[] = {
    {"ManagerCannotBeOpened", FaultOperation::serviceManagerOpen, 1, platform::kErrorAccessDenied,
     "Unable to open Service Control Manager\\.  Access is denied\\.\r\n \\(5\\)"},
    {"CreationRefused", FaultOperation::serviceCreate, 1, platform::kErrorAccessDenied,
     "Installation failed\\.  Access is denied\\.\r\n \\(5\\)"},
    {"UnitFileCannotBeMade", FaultOperation::fileOpen, 2, platform::kErrorDiskFull,
     "Installation failed\\.  .*\\(112\\)"},
    {"UnitTextCutShort", FaultOperation::fileWrite, 1, platform::kErrorFileTooLarge,
     "Installation failed\\.  The file size exceeds the limit allowed and cannot be saved\\.\r\n \\(223\\)"},
    {"EnablingLinkNotMade", FaultOperation::linkFile, 1, platform::kErrorAccessDenied,
     "Installation failed\\.  Access is denied\\.\r\n \\(5\\)"},
    // A failure after the enabling link was made takes that link away again.
    {"UnitNotLinkedIntoPlace", FaultOperation::linkFile, 2, 120,
     "Installation failed\\.  This function is not supported on this system\\.\r\n \\(120\\)"},
};

class InstallerStepFaultTest : public testing::TestWithParam<StepFault> {
 protected:
  void SetUp() override {
    fs::create_directories(units_);
    suite_test::writeFile(agent_, "#!/bin/sh\n");
    fs::permissions(agent_, fs::perms::owner_all);
  }
  void TearDown() override { platform::clearFaults(); }

  suite_test::ScratchFolder root_{"svcwright-fault"};
  const fs::path units_ = root_ / "units";
  const fs::path agent_ = root_ / "agent.exe";
  suite_test::ScopedEnvironment unitDir_{"VANTORA_UNIT_DIR", units_.string()};
};

TEST_P(InstallerStepFaultTest, EndsWithTheErrorAndLeavesARepairableState) {
  const StepFault& f = GetParam();
  // The run ends the process, so it runs in a child that writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        platform::failCall(f.op, f.nth, f.error);
        svcwright::runInstaller(agent_.string());
      },
      testing::ExitedWithCode(static_cast<int>(f.error & 0xFF)), f.box);

  // Nothing but, at most, the folder of enabling links, and no link in it.
  const std::set<std::string> left = suite_test::folderEntries(units_);
  EXPECT_TRUE(left.empty() || left == std::set<std::string>{kWants}) << left.size() << " entries left";
  if (left.count(kWants)) {
    EXPECT_TRUE(suite_test::folderEntries(units_ / kWants).empty());
  }

  suite_test::RunOptions options;
  options.setEnvironment = {{"VANTORA_UNIT_DIR", units_.string()}};
  const suite_test::RunResult next = suite_test::runProgram({SVCWRIGHT_PROGRAM, agent_.string()}, options);
  EXPECT_EQ(next.exitStatus, 1) << next.standardError;
  EXPECT_EQ(suite_test::folderEntries(units_), (std::set<std::string>{kUnit, kWants}));
  EXPECT_EQ(fs::read_symlink(units_ / kWants / kUnit), units_ / kUnit);
}

INSTANTIATE_TEST_SUITE_P(Steps, InstallerStepFaultTest, testing::ValuesIn(kStepFaults),
                         [](const testing::TestParamInfo<StepFault>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
