// What the service manager promises on every system: a service registered once, a
// second registration refused with 1073, rights and closed handles checked, and a
// failed step leaving nothing. Each test's services live in a sandbox, removed after it.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/service_manager.h"
#include "suite_test/files.h"
#include "suite_test/service_sandbox.h"

namespace {

using namespace platform;

// Fixture for the portable tests. agent_ and catcher_ must stay declared above sandbox_, because
// members initialise in declaration order and the sandbox is built from both names. binary_ is
// filled in later, by SetUp.
class PortableServiceManagerTest : public testing::Test {
 protected:
  // The service binary is a two-byte "MZ" file in the sandbox folder, so binaryPath names a file
  // that exists. These tests register it but never start it.
  void SetUp() override {
    binary_ = (sandbox_.folder() / "agent.exe").string();
    suite_test::writeFile(binary_, "MZ");
  }
  // Clears the fault table after every test, so an injected fault never carries into the next
  // test, however the test ended.
  void TearDown() override { clearFaults(); }

  // Builds an own-process config for `name` at `startType`, with display name "Suite Test " + name
  // and the sandbox binary. Fields not set here keep ServiceConfig's defaults.
  ServiceConfig config(const std::string& name, std::uint32_t startType) const {
    ServiceConfig c;
    c.serviceName = name;
    c.displayName = "Suite Test " + name;
    c.serviceType = kServiceWin32OwnProcess;
    c.startType = startType;
    c.binaryPath = binary_;
    return c;
  }

  const std::string agent_ = suite_test::uniqueServiceName("SuiteTestAgent");
  const std::string catcher_ = suite_test::uniqueServiceName("SuiteTestCatcher");
  suite_test::ServiceSandbox sandbox_{{agent_, catcher_}};
  std::string binary_;
};

TEST_F(PortableServiceManagerTest, RegistersOnceAndRefusesTheSameNameAgain) {
  ServiceManager manager;
  ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  ASSERT_TRUE(manager.isOpen());
  // Two services with different start types (auto and disabled). Each is registered, closed, then
  // registered again and refused.
  for (const auto& [name, startType] : {std::pair{agent_, kServiceAutoStart}, {catcher_, kServiceDisabled}}) {
    SCOPED_TRACE(name);
    Service service;
    ASSERT_EQ(manager.createService(config(name, startType), service), kErrorSuccess);
    EXPECT_TRUE(service.isOpen());
    EXPECT_EQ(service.name(), name);
    EXPECT_EQ(service.close(), kErrorSuccess);
    EXPECT_FALSE(service.isOpen());
    // After close the name reads back empty, so name() follows the open handle, not the config it
    // was created from.
    EXPECT_EQ(service.name(), "");

    // Whatever else differs, the second registration leaves the first as it was.
    ServiceConfig again = config(name, kServiceDemandStart);
    // Display name and start type both differ from the first registration, so only the name can
    // cause the refusal.
    again.displayName = "Another";
    EXPECT_EQ(manager.createService(again, service), kErrorServiceExists);
    // A refused create leaves the reused Service closed; it does not reopen it.
    EXPECT_FALSE(service.isOpen());
  }
  // A fresh manager sees the services too.
  ServiceManager other;
  // A second, separate manager connection still sees agent_, so the registration outlives the
  // handles that made it.
  ASSERT_EQ(other.open(kScManagerCreateService), kErrorSuccess);
  Service service;
  EXPECT_EQ(other.createService(config(agent_, kServiceAutoStart), service), kErrorServiceExists);
}

TEST_F(PortableServiceManagerTest, CreatingNeedsAnOpenManagerWithTheRightToCreate) {
  ServiceManager manager;
  Service service;
  EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorInvalidHandle);

  ASSERT_EQ(manager.open(kScManagerConnect), kErrorSuccess);
  // Connect rights alone are not enough to create; the call is denied and `service` stays closed.
  EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorAccessDenied);
  EXPECT_FALSE(service.isOpen());

  EXPECT_EQ(manager.close(), kErrorSuccess);
  EXPECT_FALSE(manager.isOpen());
  // Closing an already closed manager still succeeds.
  EXPECT_EQ(manager.close(), kErrorSuccess);
  EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorInvalidHandle);

  // Nothing was registered by the refused calls.
  ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  // This succeeds only if none of the three refused calls above registered agent_.
  EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorSuccess);
}

TEST_F(PortableServiceManagerTest, MovedHandlesKeepTheirState) {
  ServiceManager first;
  ASSERT_EQ(first.open(kScManagerCreateService), kErrorSuccess);
  ServiceManager manager(std::move(first));
  EXPECT_FALSE(first.isOpen());
  ASSERT_TRUE(manager.isOpen());
  Service created;
  ASSERT_EQ(manager.createService(config(agent_, kServiceAutoStart), created), kErrorSuccess);
  Service service;
  service = std::move(created);
  EXPECT_FALSE(created.isOpen());
  EXPECT_EQ(service.name(), agent_);
  first = std::move(manager);
  EXPECT_EQ(first.createService(config(agent_, kServiceAutoStart), service), kErrorServiceExists);
}

// A failed open leaves the manager closed; a failed creation registers nothing, so
// the next one completes.
TEST_F(PortableServiceManagerTest, InjectedFailuresAreReportedAndLeaveNothing) {
  ServiceManager manager;
  {
    // While `fault` lives, opening the manager reports the injected error instead of connecting.
    ScopedFault fault(FaultOperation::serviceManagerOpen, 1, kErrorAccessDenied);
    EXPECT_EQ(manager.open(kScManagerCreateService), kErrorAccessDenied);
    EXPECT_FALSE(manager.isOpen());
  }
  // Once the fault's scope has ended, the same manager opens normally.
  ASSERT_EQ(manager.open(kScManagerCreateService), kErrorSuccess);
  Service service;
  {
    ScopedFault fault(FaultOperation::serviceCreate, 1, kErrorServiceDatabaseLocked);
    EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorServiceDatabaseLocked);
    EXPECT_FALSE(service.isOpen());
  }
  EXPECT_EQ(manager.createService(config(agent_, kServiceAutoStart), service), kErrorSuccess);
}

}  // namespace
