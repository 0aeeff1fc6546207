// On Windows this process's HKEY_LOCAL_MACHINE is pointed at a fresh key under
// HKEY_CURRENT_USER for the test's lifetime, then the key is deleted.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "suite_test/files.h"
#include "suite_test/scoped_registry.h"

namespace suite_test {

namespace {
// Every test's key sits under this path in HKEY_CURRENT_USER, so the destructor can open it and
// delete a test's key by its name alone.
const wchar_t kTestsKey[] = L"Software\\SuiteTests";
}

struct ScopedRegistry::State {
  std::wstring name;
  HKEY key = nullptr;
};

// The key's name joins the process id and the test's unique name, so two test processes never
// share a key.
ScopedRegistry::ScopedRegistry() : state_(new State) {
  const std::string name = processIdText() + "-" + uniqueTestName();
  state_->name = std::wstring(name.begin(), name.end());
  const std::wstring path = std::wstring(kTestsKey) + L"\\" + state_->name;
  // Any tree left at this path by an earlier run of the same name is deleted first, so the test
  // starts from an empty key.
  RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &state_->key, nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot make the test's registry key";
    return;
  }
  // From here on, this process's opens under HKEY_LOCAL_MACHINE land in the created key; a failure
  // is reported, but the key stays open and the destructor still deletes it.
  if (RegOverridePredefKey(HKEY_LOCAL_MACHINE, state_->key) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot point HKEY_LOCAL_MACHINE at the test's key";
  }
}

ScopedRegistry::~ScopedRegistry() {
  // Passing null restores the real HKEY_LOCAL_MACHINE; this runs before the key is closed and
  // deleted.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  if (state_->key) RegCloseKey(state_->key);
  HKEY tests = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kTestsKey, 0, KEY_ALL_ACCESS, &tests) == ERROR_SUCCESS) {
    RegDeleteTreeW(tests, state_->name.c_str());
    RegDeleteKeyW(tests, state_->name.c_str());
    RegCloseKey(tests);
  }
}

}  // namespace suite_test
