// On Windows string values are UTF-16 in the registry, where other tools read them.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "suite_test/scoped_registry.h"

namespace {

using namespace platform;

const char kKey[] = "SOFTWARE\\Veltrix\\Agent\\1.0";

class RegistryWin32Test : public testing::Test {
 protected:
  suite_test::ScopedRegistry registry_;
};

// The UTF-8 path goes in through RegistryKey, is read raw with the Windows API to see the UTF-16
// stored, then through queryValue as UTF-8 again.
TEST_F(RegistryWin32Test, StringsAreStoredAsUtf16AndReadBackAsTheSameUtf8) {
  const std::string path = "C:\\Agent\\r\xc3\xb4le.cfg";  // "rôle": one letter of two UTF-8 bytes
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  // The length counts the terminating NUL, so it is part of the stored string.
  ASSERT_EQ(key.setValue("ConfigPath", kRegSz, path.c_str(), static_cast<std::uint32_t>(path.size() + 1)),
            kErrorSuccess);

  wchar_t stored[64] = {};
  DWORD type = 0;
  DWORD size = sizeof stored;
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrix\\Agent\\1.0", 0, KEY_READ, &raw), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueExW(raw, L"ConfigPath", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
            ERROR_SUCCESS);
  RegCloseKey(raw);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // 18 UTF-16 units: 17 characters plus the NUL, while the UTF-8 form is 19 bytes because ô takes
  // two.
  EXPECT_EQ(std::wstring(stored, size / sizeof(wchar_t)), std::wstring(L"C:\\Agent\\r\u00f4le.cfg", 18));

  std::uint32_t bytes = 0;
  ASSERT_EQ(key.queryValue("ConfigPath", nullptr, nullptr, &bytes), kErrorSuccess);
  ASSERT_EQ(bytes, path.size() + 1) << "the size is counted in UTF-8 bytes";
  // Filled with 'x' so a read that stops short fails the comparison.
  std::string back(bytes, 'x');
  ASSERT_EQ(key.queryValue("ConfigPath", nullptr, &back[0], &bytes), kErrorSuccess);
  EXPECT_EQ(back, std::string(path.c_str(), path.size() + 1));
}

TEST_F(RegistryWin32Test, AStringThatIsNotUtf8IsRefusedAndNothingIsStored) {
  RegistryKey key;
  ASSERT_EQ(key.create(RegistryHive::localMachine, kKey, RegistryAccess::readWrite), kErrorSuccess);
  // 0xff is never valid UTF-8, so the kRegSz write is refused and the size query then finds no
  // value; the same byte as kRegBinary is stored.
  EXPECT_EQ(key.setValue("ConfigPath", kRegSz, "C:\\\xff.cfg", 8), kErrorNoUnicodeTranslation);
  std::uint32_t size = 0;
  EXPECT_EQ(key.queryValue("ConfigPath", nullptr, nullptr, &size), kErrorFileNotFound);
  EXPECT_EQ(key.setValue("Blob", kRegBinary, "\xff", 1), kErrorSuccess) << "binary values are bytes";
}

}  // namespace
