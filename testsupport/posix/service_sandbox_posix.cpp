// The POSIX side of the service sandbox: a scratch unit folder for the test.
#include <filesystem>
#include <optional>

#include "suite_test/files.h"
#include "suite_test/scoped_environment.h"
#include "suite_test/service_sandbox.h"

namespace suite_test {

struct ServiceSandbox::State {
  ScratchFolder root{"services"};
  std::filesystem::path units = root / "units";
  // unitDir is optional so it is set only after the folder exists. As the last member it is
  // destroyed first, which restores the variable before the folder goes.
  std::optional<ScopedEnvironment> unitDir;
};

// The list of names passed in takes no part here. The units folder is created, and then
// VANTORA_UNIT_DIR points at it.
ServiceSandbox::ServiceSandbox(std::vector<std::string>) : state_(std::make_unique<State>()) {
  std::filesystem::create_directories(state_->units);
  state_->unitDir.emplace("VANTORA_UNIT_DIR", state_->units.string());
}

ServiceSandbox::~ServiceSandbox() = default;

const std::filesystem::path& ServiceSandbox::folder() const { return state_->root.path(); }

// The same variable the constructor sets, as a name-value pair.
std::vector<std::pair<std::string, std::string>> ServiceSandbox::environment() const {
  return {{"VANTORA_UNIT_DIR", state_->units.string()}};
}

// The process id suffix gives each test process its own name for the same base.
std::string uniqueServiceName(const std::string& base) { return base + "_" + processIdText(); }

}  // namespace suite_test
