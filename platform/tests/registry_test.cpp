/*
 * Tests RegistryKey's portable behaviour: create or open a key under the local-machine hive, write
 * with setValue, read back with queryValue, mostly through readTwice (size first, then bytes). The
 * fixture's ScopedRegistry gives each test its own registry, which the missing-key test expects to
 * be fresh, and TearDown clears fault injection so no fault reaches the next test. Cases cover
 * exact bytes and types, the size-then-buffer protocol, replacement, missing keys and values,
 * access rights, path checks and a refused write.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/registry.h"
#include "registry_reading.h"
#include "suite_test/scoped_registry.h"

namespace {

using namespace platform;
using platform_test::readTwice;

const char kKey[] = "SOFTWARE\\Veltrix\\Agent\\1.0";

class RegistryTest : public testing::Test {
 protected:
  void TearDown() override { clearFaults(); }

  suite_test::ScopedRegistry registry_;
};

// label only names the test instance; name may be empty for the key's default value; data is built
// with an explicit length where it holds NULs, so they are kept.
struct ValueCase {
  const char* label;
  std::string name;
  std::uint32_t type;
  std::string data;
};

class RegistryValueTest : public RegistryTest, public testing::WithParamInterface<ValueCase> {};

// Writing through a write-only handle and reading through a separate read-only one means the read
// cannot depend on the writing handle.
TEST_P(RegistryValueTest, ReadsBackExactBytesAndType) {
  const ValueCase& c = GetParam();
  RegistryKey writer;
  ASSERT_EQ(writer.create(RegistryHive::localMachine, kKey, RegistryAccess::write), kErrorSuccess);
  ASSERT_EQ(writer.setValue(c.name, c.type, c.data.data(), static_cast<std::uint32_t>(c.data.size())),
            kErrorSuccess);

  RegistryKey reader;
  ASSERT_EQ(reader.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorSuccess);
  // Starts at a number no case uses, so a read that leaves type unset fails the comparison.
  std::uint32_t type = 12345;
  std::string data;
  ASSERT_EQ(readTwice(reader, c.name, type, data), kErrorSuccess);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(data, c.data);
}

// The string with its NUL is 15 bytes and without it 14, and each reads back at its own length;
// names with '/', '=', '%' or spelt like a temporary file must stay plain value names.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryValueTest,
    testing::Values(ValueCase{"StringWithNul", "ConfigPath", kRegSz, std::string("/etc/agent.cfg\0", 15)},
                    ValueCase{"StringWithoutNul", "ConfigPath", kRegSz, "/etc/agent.cfg"},
                    ValueCase{"Empty", "Empty", kRegBinary, ""},
                    ValueCase{"BinaryWithNulsAndLineEnds", "Blob", kRegBinary,
                              std::string("\0\r\n\xff\0", 5)},
                    ValueCase{"DwordLittleEndian", "Count", kRegDword, std::string("\x2a\0\0\0", 4)},
                    ValueCase{"UnknownTypeKept", "Odd", 0x12345678u, "x"},
                    ValueCase{"DefaultValue", "", kRegSz, std::string("d\0", 2)},
                    ValueCase{"NameWithSlashAndEquals", "a/b=c%", kRegSz, "v"},
                    ValueCase{"NameLikeTemporaryFile", ".tmp.x", kRegSz, "v"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.label); });

// Null buffer: size becomes 10. A 4-byte buffer gets kErrorMoreData, size set to the 10 needed and
// the buffer unchanged. A 32-byte buffer succeeds, size set to the 10 bytes copied.
TEST_F(RegistryTest, SizeQueryThenTooSmallBufferReportsMoreData) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  const std::string value("0123456789", 10);
  ASSERT_EQ(key.setValue("V", kRegSz, value.data(), 10), kErrorSuccess);

  std::uint32_t size = 0;
  ASSERT_EQ(key.queryValue("V", nullptr, nullptr, &size), kErrorSuccess);
  EXPECT_EQ(size, 10u);

  char small[4] = {'a', 'b', 'c', 'd'};
  size = sizeof small;
  EXPECT_EQ(key.queryValue("V", nullptr, small, &size), kErrorMoreData);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(small, 4), "abcd") << "nothing is copied into a buffer that is too small";

  char big[32];
  size = sizeof big;
  ASSERT_EQ(key.queryValue("V", nullptr, big, &size), kErrorSuccess);
  EXPECT_EQ(std::string(big, size), value);
}

// The shorter kRegSz value replaces the 18-byte binary one whole: type and data are only the new
// ones.
TEST_F(RegistryTest, ReplacingAValueLeavesOnlyTheNewOne) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegBinary, "a long first value", 18), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "b", 1), kErrorSuccess);
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(readTwice(key, "V", type, data), kErrorSuccess);
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(data, "b");
}

// Creating the parent does not make the child exist; created is true when create made the key and
// false when it was already there.
TEST_F(RegistryTest, MissingKeysAndValuesAreNotFound) {
  RegistryKey key;
  EXPECT_EQ(key.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorFileNotFound)
      << "a fresh registry";
  EXPECT_FALSE(key.isOpen());

  bool created = false;
  ASSERT_EQ(key.create(RegistryHive::localMachine, "SOFTWARE\\Veltrix", RegistryAccess::read, &created),
            kErrorSuccess);
  EXPECT_TRUE(created);
  EXPECT_EQ(key.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorFileNotFound);

  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::read, &created), kErrorSuccess);
  EXPECT_TRUE(created);
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::read, &created), kErrorSuccess);
  EXPECT_FALSE(created) << "opening an existing key creates nothing";

  std::uint32_t size = 99;
  EXPECT_EQ(key.queryValue("ConfigPath", nullptr, nullptr, &size), kErrorFileNotFound);
}

// An empty level (double backslash) or a leading backslash gives kErrorBadPathname; setValue
// before any open gives kErrorInvalidHandle.
TEST_F(RegistryTest, AccessAndPathsAreChecked) {
  RegistryKey key;
  EXPECT_EQ(key.create(RegistryHive::localMachine, "SOFTWARE\\\\Veltrix", RegistryAccess::write),
            kErrorBadPathname);
  EXPECT_EQ(key.create(RegistryHive::localMachine, "\\SOFTWARE", RegistryAccess::write), kErrorBadPathname);
  EXPECT_EQ(key.setValue("V", kRegSz, "x", 1), kErrorInvalidHandle);

  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::write), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "x", 1), kErrorSuccess);
  std::uint32_t size = 0;
  EXPECT_EQ(key.queryValue("V", nullptr, nullptr, &size), kErrorAccessDenied);

  // Reopening the same object read-only swaps its rights: writing is refused, reading works.
  ASSERT_EQ(key.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorSuccess);
  EXPECT_EQ(key.setValue("V", kRegSz, "y", 1), kErrorAccessDenied);
  char c = 0;
  size = 1;
  ASSERT_EQ(key.queryValue("V", nullptr, &c, &size), kErrorSuccess);
  EXPECT_EQ(c, 'x');

  // Key levels named like the store's own files stay keys of their own.
  ASSERT_EQ(key.create(RegistryHive::localMachine, std::string(kKey) + "\\=V\\.tmp", RegistryAccess::read),
            kErrorSuccess);
  // After creating subkeys named "=V" and ".tmp", value V still reads 'x'.
  ASSERT_EQ(key.open(RegistryHive::localMachine, kKey, RegistryAccess::read), kErrorSuccess);
  size = 1;
  ASSERT_EQ(key.queryValue("V", nullptr, &c, &size), kErrorSuccess);
  EXPECT_EQ(c, 'x');
}

TEST_F(RegistryTest, RefusedWriteKeepsTheOldValue) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  ASSERT_EQ(key.setValue("V", kRegSz, "old", 3), kErrorSuccess);
  {
    // Only the first registry write fails; the scope ends the fault before the read.
    ScopedFault fault(FaultOperation::registryWrite, 1, kErrorAccessDenied);
    EXPECT_EQ(key.setValue("V", kRegSz, "new", 3), kErrorAccessDenied);
  }
  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(readTwice(key, "V", type, data), kErrorSuccess);
  EXPECT_EQ(data, "old");
}

}  // namespace
