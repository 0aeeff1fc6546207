// The POSIX store's own promises: where it lives, that a value file is
// replaced whole, leaving no temporary file, whatever step of a write fails,
// that only the store's owner may change it, and that a value which is not an
// ordinary file is unreadable rather than waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/fault_injection.h"
#include "platform/registry.h"
#include "registry_reading.h"
#include "registry_state.h"
#include "suite_test/bounded_child.h"
#include "suite_test/files.h"
#include "suite_test/ordinary_user.h"
#include "suite_test/process.h"
#include "suite_test/scoped_environment.h"
#include "suite_test/scoped_umask.h"

namespace {

using suite_test::ScopedUmask;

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

// ------------------------------------------- who may change the store

// What another user tries against a store written under umask 000. In the
// script $1 is the key's folder, $2 the store's root, $3 a folder the user may
// write.
struct AttackerStep {
  const char* name;
  const char* script;
};
void PrintTo(const AttackerStep& s, std::ostream* os) { *os << s.name; }

const AttackerStep kAttackerSteps[] = {
    {"RewriteTheValue", R"(printf 'VREG\001\000\000\000/tmp/evil.cfg\000' > "$1/=ConfigPath")"},
    {"ReplaceTheValueByRename",
     R"(printf 'VREG\001\000\000\000/tmp/evil.cfg\000' > "$3/v" && mv -f "$3/v" "$1/=ConfigPath")"},
    {"RemoveTheValue", R"(rm -f "$1/=ConfigPath")"},
    {"AddAValue", R"(printf 'VREG\001\000\000\000x\000' > "$1/=Other")"},
    {"AddASubkey", R"(mkdir "$1/Evil")"},
    {"MoveTheKeyAside", R"(mv "$1" "$1.old")"},
    {"MoveTheHiveAside", R"(mv "$2/HKEY_LOCAL_MACHINE" "$2/old")"},
};

class RegistryOwnerTest : public RegistryStoreTest, public testing::WithParamInterface<AttackerStep> {
 protected:
  std::set<std::string> storeEntries() const {
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root_)) entries.insert(e.path().string());
    return entries;
  }
};

// Under any umask the store's folders are 0755 and its values 0644: another
// user can neither change ConfigPath nor add, remove or move anything.
TEST_P(RegistryOwnerTest, AnotherUserCannotChangeAStoreWrittenUnderUmask000) {
  std::string whyNot;
  const std::vector<std::string> asNobody = suite_test::ordinaryUserWrapper(whyNot);
  if (asNobody.empty()) GTEST_SKIP() << whyNot;
  const fs::path open = scratch_ / "attacker";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);

  const std::string path = "/srv/agent.cfg";
  {
    ScopedUmask everyone(0);
    RegistryKey key;
    ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::write), kErrorSuccess);
    ASSERT_EQ(key.setValue("ConfigPath", kRegSz, path.c_str(), static_cast<std::uint32_t>(path.size() + 1)),
              kErrorSuccess);
  }
  const std::set<std::string> before = storeEntries();
  const fs::path keyFolder = root_ / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Veltrix" / "Agent" / "1.0";

  const suite_test::RunResult attack = suite_test::runAsOrdinaryUser(
      asNobody, GetParam().script, {keyFolder.string(), root_.string(), open.string()});
  ASSERT_TRUE(attack.started);
  EXPECT_NE(attack.exitStatus, 0) << "the other user's step succeeded";

  EXPECT_EQ(storeEntries(), before);
  RegistryKey key;
  ASSERT_EQ(key.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorSuccess);
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(readTwice(key, "ConfigPath", type, data), kErrorSuccess);
  EXPECT_EQ(data, path + '\0');
}

INSTANTIATE_TEST_SUITE_P(Steps, RegistryOwnerTest, testing::ValuesIn(kAttackerSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------- values that are not ordinary files

struct NotAFile {
  const char* name;
  void (*make)(const fs::path& valueFile);
};
void PrintTo(const NotAFile& n, std::ostream* os) { *os << n.name; }

const NotAFile kNotFiles[] = {
    {"FifoWithoutWriter", [](const fs::path& v) { ASSERT_EQ(::mkfifo(v.c_str(), 0644), 0); }},
    {"LinkToDevZero", [](const fs::path& v) { fs::create_symlink("/dev/zero", v); }},
    {"Folder", [](const fs::path& v) { fs::create_directory(v); }},
};

class RegistryValueNotAFileTest : public RegistryStoreTest, public testing::WithParamInterface<NotAFile> {};

// The read neither waits for a writer nor reads without end: the value is
// unreadable (13), in the size query and in the read alike. A watchdog and a
// bound on memory end a read that would never end, in a copy of this process.
TEST_P(RegistryValueNotAFileTest, IsUnreadableAtOnce) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  GetParam().make(root_ / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Veltrix" / "Agent" / "1.0" / "=ConfigPath");

  const int sizeQuery = suite_test::runBoundedChild([&key] {
    std::uint32_t size = 0;
    return static_cast<int>(key.queryValue("ConfigPath", nullptr, nullptr, &size));
  });
  EXPECT_EQ(sizeQuery, static_cast<int>(kErrorInvalidData)) << "-1: the read blocked or ran out of memory";
  const int read = suite_test::runBoundedChild([&key] {
    char buffer[64];
    std::uint32_t size = sizeof buffer;
    return static_cast<int>(key.queryValue("ConfigPath", nullptr, buffer, &size));
  });
  EXPECT_EQ(read, static_cast<int>(kErrorInvalidData));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegistryValueNotAFileTest, testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
