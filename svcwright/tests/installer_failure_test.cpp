// The installer when the service manager refuses, on every system: the run ends
// at once with the error's number as its status and the composed box on standard
// error (the test switch sends it there on Windows). The refusals are staged
// through the platform layer's fault hook, so nothing is registered.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "installer.h"
#include "platform/fault_injection.h"
#include "platform/win32_error.h"
#include "suite_test/files.h"
#include "suite_test/scoped_environment.h"
#include "suite_test/service_sandbox.h"

namespace {

using platform::FaultOperation;

struct Refusal {
  const char* name;
  FaultOperation op;
  platform::Win32Error error;
  const char* binary;
  const char* prefix;  // null: the run ends normally, with no box
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// A pattern that matches `text` as written, in the regular expressions of every
// system's GoogleTest: each punctuation character escaped.
std::string literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::ispunct(static_cast<unsigned char>(c))) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A Windows parent sees the whole exit code, a POSIX one its low 8 bits.
int exitStatusSeen(platform::Win32Error code) {
#ifdef _WIN32
  return static_cast<int>(code);
#else
  return static_cast<int>(code & 0xFF);
#endif
}

// One case a line: the table stays as written.
// clang-format off
const Refusal kRefusals[] = {
    {"ManagerCannotBeOpened", FaultOperation::serviceManagerOpen, platform::kErrorAccessDenied, "agent.exe", "Unable to open Service Control Manager. "},
    {"AgentRefused", FaultOperation::serviceCreate, platform::kErrorServiceDatabaseLocked, "agent.exe", "Vantora Agent Service Installation failed. "},
    {"TrapCatcherRefused", FaultOperation::serviceCreate, platform::kErrorAccessDenied, "qxbsrv.exe", "RV5200 Trap Catcher Service installation failed. "},
    {"TrapCatcherExists", FaultOperation::serviceCreate, platform::kErrorServiceExists, "qxbsrv.exe", nullptr},
};
// clang-format on

class InstallerFailureTest : public testing::TestWithParam<Refusal> {
 protected:
  void TearDown() override { platform::clearFaults(); }

  // No names: nothing gets registered, and the real services belong to the program's tests.
  suite_test::ServiceSandbox sandbox_{{}};
  suite_test::ScopedEnvironment boxes_{"VANTORA_MESSAGE_BOX", "stderr"};
};

TEST_P(InstallerFailureTest, EndsWithTheErrorAndItsBox) {
  const Refusal& r = GetParam();
  const std::string binary = (sandbox_.folder() / r.binary).string();
  suite_test::writeFile(binary, "MZ");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (r.prefix == nullptr) {
    platform::failCall(r.op, 1, r.error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(svcwright::runInstaller(binary), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return;
  }
  std::string text;
  ASSERT_TRUE(platform::systemMessage(r.error, text));
  // The box's text as written but for its CR LF, which a death test's capture may not keep.
  const std::string box =
      std::string("Vantora Agent Installer\n") + r.prefix + " " + text.substr(0, text.size() - 2);
  EXPECT_EXIT(
      {
        platform::failCall(r.op, 1, r.error);
        svcwright::runInstaller(binary);
      },
      testing::ExitedWithCode(exitStatusSeen(r.error)), literally(box));
}

INSTANTIATE_TEST_SUITE_P(Refusals, InstallerFailureTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

}  // namespace
