// Services that a test registers, undone when the test ends.
//
// On POSIX the services are unit files in a scratch folder that VANTORA_UNIT_DIR
// names while the sandbox lives. On Windows they go to the machine's own service
// control manager (under Wine, that of the test run's prefix), where a service left
// registered to start automatically would be started by every later session: the
// sandbox deletes the services it was given the names of, once at the start (left by
// an earlier run that died) and again at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace suite_test {

class ServiceSandbox {
 public:
  explicit ServiceSandbox(std::vector<std::string> serviceNames);
  ~ServiceSandbox();
  ServiceSandbox(const ServiceSandbox&) = delete;
  ServiceSandbox& operator=(const ServiceSandbox&) = delete;

  // A scratch folder of the test's own, for the binaries it registers.
  const std::filesystem::path& folder() const;

  // The environment a program run by the test needs to reach the sandbox's
  // services (name, value); empty where the service manager is the machine's.
  std::vector<std::pair<std::string, std::string>> environment() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// What the service control manager holds for a service. Windows only: the
// record is read from the registry key of the service, as `sc qc` shows it.
struct RegisteredService {
  std::uint32_t type = 0;
  std::uint32_t startType = 0;
  std::uint32_t errorControl = 0;
  std::string displayName;
  std::string binaryPath;
  std::string account;
};

// False when no service of that name is registered.
bool findRegisteredService(const std::string& name, RegisteredService& service);

// A service name unique to this process: `base` and the process id.
std::string uniqueServiceName(const std::string& base);

}  // namespace suite_test
