// The fault hook's own rules: which calls fail, for how long, and what is counted.
#include "platform/fault_injection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/file.h"
#include "suite_test/files.h"

namespace {

using platform::FaultOperation;

// The errors the next `calls` calls of `op` would see.
std::vector<platform::Win32Error> nextCalls(FaultOperation op, int calls) {
  std::vector<platform::Win32Error> seen;
  // Each injectedFault call counts as one call of op, so the vector shows which calls of the
  // window fail.
  for (int i = 0; i < calls; ++i) seen.push_back(platform::injectedFault(op));
  return seen;
}

class FaultInjection : public ::testing::Test {
 protected:
  // Clears any armed fault or counting so that it cannot reach the next test.
  void TearDown() override { platform::clearFaults(); }
};

TEST_F(FaultInjection, ArmedCallsFailInTheirWindowOnly) {
  struct Case {
    const char* name;
    std::uint32_t nth, times;
    std::vector<platform::Win32Error> expected;
  };
  // nth is the 1-based call that fails first and times is how many calls fail from there; times 0
  // keeps failing, and nth 0 acts as 1. For example, nth 2 with times 2 fails calls 2 and 3.
  const Case cases[] = {
      {"first call once", 1, 1, {112, 0, 0, 0, 0}},     {"third call once", 3, 1, {0, 0, 112, 0, 0}},
      {"second call twice", 2, 2, {0, 112, 112, 0, 0}}, {"second call on", 2, 0, {0, 112, 112, 112, 112}},
      {"zero means the next", 0, 1, {112, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    platform::failCall(FaultOperation::fileWrite, c.nth, 112, c.times);
    EXPECT_EQ(nextCalls(FaultOperation::fileWrite, 5), c.expected) << c.name;
    // Clearing between cases restarts the count, so each case's window is measured from its own
    // first call.
    platform::clearFaults();
  }
}

TEST_F(FaultInjection, OperationsAreIndependent) {
  platform::failCall(FaultOperation::fileOpen, 1, 5);
  // Calls of the other operations return 0 while only fileOpen is armed.
  EXPECT_EQ(platform::injectedFault(FaultOperation::fileWrite), 0u);
  EXPECT_EQ(platform::injectedFault(FaultOperation::renameFile), 0u);
  EXPECT_EQ(platform::injectedFault(FaultOperation::fileOpen), 5u);
  EXPECT_EQ(platform::faultCallCount(FaultOperation::fileOpen), 1u);
  // renameFile was never armed but still counts 1, so calls of other operations are counted while
  // a fault is armed; registryRead, never called, stays at 0.
  EXPECT_EQ(platform::faultCallCount(FaultOperation::renameFile), 1u);
  EXPECT_EQ(platform::faultCallCount(FaultOperation::registryRead), 0u);
}

TEST_F(FaultInjection, RearmingRestartsTheCount) {
  platform::failCall(FaultOperation::fileRead, 2, 30);
  EXPECT_EQ(platform::injectedFault(FaultOperation::fileRead), 0u);
  platform::failCall(FaultOperation::fileRead, 2, 38);
  EXPECT_EQ(nextCalls(FaultOperation::fileRead, 3), (std::vector<platform::Win32Error>{0, 38, 0}));
}

TEST_F(FaultInjection, CountingWithoutFaultsFailsNothing) {
  // Counting on its own records calls but fails none of them.
  platform::countCalls(true);
  EXPECT_EQ(nextCalls(FaultOperation::registryWrite, 4), std::vector<platform::Win32Error>(4, 0));
  EXPECT_EQ(platform::faultCallCount(FaultOperation::registryWrite), 4u);
  platform::countCalls(false);
  platform::clearFaults();
  EXPECT_EQ(platform::injectedFault(FaultOperation::registryWrite), 0u);
  // With counting off and nothing armed, a call is neither failed nor counted.
  EXPECT_EQ(platform::faultCallCount(FaultOperation::registryWrite), 0u) << "not counted once idle";
}

TEST_F(FaultInjection, ScopedFaultEndsWithItsScope) {
  {
    // times 0 fails every call until the ScopedFault is destroyed; afterwards calls pass again.
    platform::ScopedFault fault(FaultOperation::deleteFile, 1, 5, 0);
    EXPECT_EQ(platform::injectedFault(FaultOperation::deleteFile), 5u);
    EXPECT_EQ(platform::injectedFault(FaultOperation::deleteFile), 5u);
  }
  EXPECT_EQ(platform::injectedFault(FaultOperation::deleteFile), 0u);
}

TEST_F(FaultInjection, EveryOperationHasAName) {
  // Walks every value below count_ and requires that none of them falls back to the "unknown"
  // name.
  for (unsigned i = 0; i < static_cast<unsigned>(FaultOperation::count_); ++i)
    EXPECT_STRNE(platform::faultOperationName(static_cast<FaultOperation>(i)), "unknown") << i;
}

// The hook reaches a real service: the injected failure is reported as a real one would be,
// returned and nothing done.
TEST_F(FaultInjection, AFileServiceReportsTheInjectedError) {
  suite_test::ScratchFolder scratch("faults");
  const std::string path = (scratch / "f").string();
  platform::File file;
  ASSERT_EQ(file.open(path, platform::FileAccess::write, platform::FileShare::none,
                      platform::FileDisposition::createAlways),
            platform::kErrorSuccess);
  platform::failCall(FaultOperation::fileWrite, 2, platform::kErrorDiskFull);
  std::size_t written = 0;
  EXPECT_EQ(file.write("abc", 3, written), platform::kErrorSuccess);
  EXPECT_EQ(file.write("def", 3, written), platform::kErrorDiskFull);
  // The failed write reports no bytes written, so the file keeps only "abc".
  EXPECT_EQ(written, 0u);
  platform::failCall(FaultOperation::fileClose, 1, platform::kErrorIoDevice);
  EXPECT_EQ(file.close(), platform::kErrorIoDevice);
  EXPECT_FALSE(file.isOpen()) << "a failed close still closes";
  EXPECT_EQ(suite_test::readFile(path), "abc");

  // The open fails before anything is opened, and the File stays closed.
  platform::failCall(FaultOperation::fileOpen, 1, platform::kErrorAccessDenied);
  EXPECT_EQ(file.open(path, platform::FileAccess::read, platform::FileShare::read,
                      platform::FileDisposition::openExisting),
            platform::kErrorAccessDenied);
  EXPECT_FALSE(file.isOpen());
}

}  // namespace
