// The service manager on Windows: what the system's service control manager records
// for a registered service, read back from its registry key as `sc qc` reads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/service_manager.h"
#include "suite_test/files.h"
#include "suite_test/service_sandbox.h"

namespace {

using namespace platform;

// Fixture for the Windows checks. makeBinary writes an "MZ" file under the given name in the
// sandbox folder and returns its path, so each service names an existing binary.
class ServiceManagerWin32Test : public testing::Test {
 protected:
  std::string makeBinary(const std::string& name) {
    const std::string path = (sandbox_.folder() / name).string();
    suite_test::writeFile(path, "MZ");
    return path;
  }

  const std::string agent_ = suite_test::uniqueServiceName("SuiteTestAgent");
  const std::string catcher_ = suite_test::uniqueServiceName("SuiteTestCatcher");
  suite_test::ServiceSandbox sandbox_{{agent_, catcher_}};
};

TEST_F(ServiceManagerWin32Test, RecordsTypeStartTypeErrorControlNamesAndAccount) {
  ServiceManager manager;
  ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  Service service;
  const std::string agentBinary = makeBinary("agent.exe");
  // Positional initialisation of ServiceConfig: name, display name, access, type, start type,
  // error control, binary path. The order must follow ServiceConfig's member declarations.
  ASSERT_EQ(
      manager.createService({agent_, "Suite Agent " + agent_, kServiceAllAccess, kServiceWin32OwnProcess,
                             kServiceAutoStart, kServiceErrorNormal, agentBinary},
                            service),
      kErrorSuccess);
  // The same `service` object is reused; the second create puts catcher_'s handle into it.
  const std::string catcherBinary = makeBinary("qxbsrv.exe");
  // Every recorded field differs from agent_'s: the interactive flag is added to the type, the
  // display name is empty, and the service is disabled with ignore error control. A mix-up between
  // the two services would therefore show.
  ASSERT_EQ(manager.createService(
                {catcher_, "", kServiceAllAccess, kServiceWin32OwnProcess | kServiceInteractiveProcess,
                 kServiceDisabled, kServiceErrorIgnore, catcherBinary},
                service),
            kErrorSuccess);

  // Reads back what the system stored; false means no record was found, which ends the test.
  suite_test::RegisteredService agent;
  ASSERT_TRUE(suite_test::findRegisteredService(agent_, agent));
  EXPECT_EQ(agent.type, kServiceWin32OwnProcess);
  EXPECT_EQ(agent.startType, kServiceAutoStart);
  EXPECT_EQ(agent.errorControl, kServiceErrorNormal);
  EXPECT_EQ(agent.displayName, "Suite Agent " + agent_);
  EXPECT_EQ(agent.binaryPath, agentBinary);
  // No account is given in the config, so this checks the account the system records by default.
  EXPECT_EQ(agent.account, "LocalSystem");

  suite_test::RegisteredService catcher;
  ASSERT_TRUE(suite_test::findRegisteredService(catcher_, catcher));
  // The interactive flag is stored as a bit alongside the own-process type.
  EXPECT_EQ(catcher.type, kServiceWin32OwnProcess | kServiceInteractiveProcess);
  EXPECT_EQ(catcher.startType, kServiceDisabled);
  EXPECT_EQ(catcher.errorControl, kServiceErrorIgnore);
  EXPECT_EQ(catcher.displayName, catcher_) << "an empty display name is the service name";
}

// Registered bare, "C:\Program Files\agent.exe" would run "C:\Program" first.
TEST_F(ServiceManagerWin32Test, BinaryPathWithBlanksIsRegisteredInQuotes) {
  ServiceManager manager;
  ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  Service service;
  // The blank in the file name puts a space into the binary path.
  const std::string binary = makeBinary("my agent.exe");
  ASSERT_EQ(manager.createService({agent_, "Suite Agent " + agent_, kServiceAllAccess,
                                   kServiceWin32OwnProcess, kServiceDemandStart, kServiceErrorNormal, binary},
                                  service),
            kErrorSuccess);
  suite_test::RegisteredService agent;
  ASSERT_TRUE(suite_test::findRegisteredService(agent_, agent));
  EXPECT_EQ(agent.binaryPath, "\"" + binary + "\"");
  EXPECT_EQ(agent.startType, kServiceDemandStart);
}

}  // namespace
