// The POSIX store's own promises: where it lives, and that a value file is
// replaced whole, leaving no temporary file, whatever step of a write fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fault_injection.h"
#include "platform/registry.h"
#include "registry_reading.h"
#include "registry_state.h"
#include "suite_test/files.h"
#include "suite_test/process.h"
#include "suite_test/scoped_environment.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform_test::readTwice;

const char kKey[] = "SOFTWARE\\Veltrix\\Agent\\1.0";

class RegistryStoreTest : public testing::Test {
 protected:
  void TearDown() override { clearFaults(); }

  std::size_t entriesInKey() const {
    std::size_t n = 0;
    const fs::path folder = root_ / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Veltrix" / "Agent" / "1.0";
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
  }

  suite_test::ScratchFolder scratch_{"platform-registry"};
  const fs::path root_ = scratch_ / "store";
  suite_test::ScopedEnvironment rootVariable_{"VANTORA_REGISTRY_ROOT", root_.string()};
};

TEST_F(RegistryStoreTest, RootComesFromTheEnvironmentWithADefault) {
  EXPECT_EQ(registryRoot(), root_.string());
  ::unsetenv("VANTORA_REGISTRY_ROOT");
  EXPECT_EQ(registryRoot(), "/var/lib/vantora/registry");
}

TEST_F(RegistryStoreTest, ReplacingAValueLeavesOneFile) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegBinary, "a long first value", 18), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "b", 1), kErrorSuccess);
  EXPECT_EQ(entriesInKey(), 1u) << "one file for the value, no temporary left behind";
}

// A write that fails at any of its steps leaves the old value whole and no
// temporary file behind, and reports the step's error.
TEST_F(RegistryStoreTest, FailedWriteKeepsTheOldValue) {
  struct Step {
    const char* name;
    FaultOperation op;
    Win32Error error;
  };
  const Step steps[] = {
      {"temporary file not made", FaultOperation::fileOpen, kErrorAccessDenied},
      {"disk full", FaultOperation::fileWrite, kErrorDiskFull},
      {"file too large", FaultOperation::fileWrite, kErrorFileTooLarge},
      {"close fails", FaultOperation::fileClose, kErrorWriteFault},
      {"rename fails", FaultOperation::renameFile, kErrorAccessDenied},
  };
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "old", 3), kErrorSuccess);
  const std::string big(1000, 'n');
  for (const Step& step : steps) {
    {
      ScopedFault fault(step.op, 1, step.error);
      EXPECT_EQ(key.setValue("V", kRegSz, big.data(), static_cast<std::uint32_t>(big.size())), step.error)
          << step.name;
      EXPECT_EQ(lastError(), step.error) << step.name;
    }
    std::uint32_t type = 0;
    std::string data;
    ASSERT_EQ(readTwice(key, "V", type, data), kErrorSuccess);
    EXPECT_EQ(data, "old") << step.name;
    EXPECT_EQ(entriesInKey(), 1u) << step.name << ": the temporary file is removed";
  }
}

// The same under the system's real file-size limit, in a copy of this process that
// writes into this test's store.
TEST_F(RegistryStoreTest, WriteStoppedByTheFileSizeLimitKeepsTheOldValue) {
  if (!suite_test::supportsLimitedChild()) GTEST_SKIP() << "no file-size limits here";
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "old", 3), kErrorSuccess);

  const int written = suite_test::runLimitedChild(64, [&key] {
    const std::string big(1000, 'n');
    return static_cast<int>(key.setValue("V", kRegSz, big.data(), static_cast<std::uint32_t>(big.size())));
  });
  EXPECT_EQ(written, static_cast<int>(kErrorFileTooLarge));

  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(readTwice(key, "V", type, data), kErrorSuccess);
  EXPECT_EQ(data, "old");
  EXPECT_EQ(entriesInKey(), 1u) << "the temporary file is removed";
}

}  // namespace
