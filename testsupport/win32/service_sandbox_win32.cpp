// The Windows side of the service sandbox: the machine's service control manager, with
// the test's services deleted around the test, and their records read back from the
// registry as `sc qc` reads them.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <vector>

#include "suite_test/files.h"
#include "suite_test/service_sandbox.h"
#include "utf16_text.h"

namespace suite_test {
namespace {

// Deletes the service `name` if there is one; a service that is running is marked
// for deletion, which a test's services never are.
void deleteService(SC_HANDLE manager, const std::string& name) {
  // DELETE access is all that is asked for; a null handle, for a missing service or one that
  // cannot be opened, leaves nothing to do.
  SC_HANDLE service = OpenServiceW(manager, widen(name).c_str(), DELETE);
  if (service == nullptr) return;
  DeleteService(service);
  CloseServiceHandle(service);
}

void deleteServices(const std::vector<std::string>& names) {
  // If the manager cannot be opened, no service is deleted and no failure is reported.
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) return;
  for (const auto& name : names) deleteService(manager, name);
  CloseServiceHandle(manager);
}

// Succeeds only for a REG_DWORD value; on any failure `number` keeps its old value.
bool readNumber(HKEY key, const wchar_t* value, std::uint32_t& number) {
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return false;
  }
  number = data;
  return true;
}

std::string readText(HKEY key, const wchar_t* value) {
  DWORD size = 0;
  DWORD type = 0;
  // The first query asks only for the size in bytes; a value that is not a string reads as empty.
  if (RegQueryValueExW(key, value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return {};
  }
  // One wide character more than the stored size holds, so the text ends in a null even when the
  // stored value lacks one; a 6-byte value gives a 4-character buffer.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The second query sets `size` to the bytes actually written, and the trailing nulls are then
  // dropped.
  text.resize(size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return narrow(text);
}

}  // namespace

struct ServiceSandbox::State {
  std::vector<std::string> names;
  ScratchFolder root{"services"};
};

// Services of these names are deleted before the test as well as after, so ones left by an
// unfinished run are gone.
ServiceSandbox::ServiceSandbox(std::vector<std::string> serviceNames) : state_(std::make_unique<State>()) {
  state_->names = std::move(serviceNames);
  deleteServices(state_->names);
}

ServiceSandbox::~ServiceSandbox() { deleteServices(state_->names); }

const std::filesystem::path& ServiceSandbox::folder() const { return state_->root.path(); }

// The test's programs get no changes to their environment on Windows.
std::vector<std::pair<std::string, std::string>> ServiceSandbox::environment() const { return {}; }

bool findRegisteredService(const std::string& name, RegisteredService& service) {
  const std::wstring path = L"System\\CurrentControlSet\\Services\\" + widen(name);
  HKEY key = nullptr;
  // The key is read under HKEY_LOCAL_MACHINE, which a ScopedRegistry in this process points at the
  // test's own key.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegisteredService found;
  // All three numbers must be present; missing text values read as empty strings.
  const bool complete = readNumber(key, L"Type", found.type) && readNumber(key, L"Start", found.startType) &&
                        readNumber(key, L"ErrorControl", found.errorControl);
  found.displayName = readText(key, L"DisplayName");
  found.binaryPath = readText(key, L"ImagePath");
  found.account = readText(key, L"ObjectName");
  RegCloseKey(key);
  // `service` is written only when the record is complete.
  if (!complete) return false;
  service = std::move(found);
  return true;
}

// The process id keeps the names of test processes that run at once apart.
std::string uniqueServiceName(const std::string& base) { return base + "_" + processIdText(); }

}  // namespace suite_test
