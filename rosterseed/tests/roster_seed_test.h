// The fixture of the RosterSeed dialog tests: the program's application object
// run against a scripted host, with a scratch folder and a registry of its own,
// and readers of the file and of ConfigPath as stored.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/resource.h"
#include "dialogs/roster_seed_app.h"
#include "platform/fault_injection.h"
#include "platform/registry.h"
#include "scripted_host.h"
#include "suite_test/files.h"
#include "suite_test/scoped_registry.h"

namespace rosterseed_test {

namespace fs = std::filesystem;

inline const std::string kDefaultBlock =
    "halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\n";
inline const char kAgentKey[] = "SOFTWARE\\Veltrix\\Agent\\1.0";

using Entries = std::vector<std::pair<std::string, std::string>>;

inline std::string userLines(const Entries& entries) {
  std::string lines;
  for (const auto& e : entries) lines += "user " + e.first + "@" + e.second + "\r\n";
  return lines;
}

class RosterSeedTest : public testing::Test {
 protected:
  void TearDown() override { platform::clearFaults(); }

  // Runs the program with `args` after its name; the script must be queued.
  void Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"RosterSeed"};
    argv.insert(argv.end(), args.begin(), args.end());
    app_.SetCommandLine(argv);
    EXPECT_FALSE(app_.InitInstance());
  }

  // The script queued is used up exactly, with no fault.
  void ExpectScriptPlayed() {
    EXPECT_TRUE(host_.problems().empty()) << testing::PrintToString(host_.problems());
    EXPECT_EQ(host_.unusedSteps(), 0u) << "the dialog ended before the script did";
    EXPECT_EQ(host_.unusedAnswers(), 0u) << "a question was expected but not asked";
  }

  ScriptedHost& AddUser(const std::string& user, const std::string& system) {
    return host_.Click(IDC_ADD_USER).Type(IDC_USER_NAME, user).Type(IDC_SYSTEM_NAME, system).Click(IDOK);
  }

  // ConfigPath as stored, bytes and all; nullopt when there is none.
  static std::optional<std::string> StoredConfigPath() {
    platform::RegistryKey key;
    if (key.open(platform::RegistryHive::localMachine, kAgentKey, platform::RegistryAccess::read))
      return std::nullopt;
    std::uint32_t size = 0, type = 0;
    if (key.queryValue("ConfigPath", nullptr, nullptr, &size)) return std::nullopt;
    std::string data(size, '\0');
    if (key.queryValue("ConfigPath", &type, size ? &data[0] : nullptr, &size)) return std::nullopt;
    EXPECT_EQ(type, platform::kRegSz);
    return data;
  }

  static void PresetConfigPath(const std::string& bytes) {
    platform::RegistryKey key;
    ASSERT_EQ(key.create(platform::RegistryHive::localMachine, kAgentKey, platform::RegistryAccess::write),
              0u);
    ASSERT_EQ(
        key.setValue("ConfigPath", platform::kRegSz, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
        0u);
  }

  static std::optional<std::string> FileBytes(const std::string& path) {
    if (!fs::exists(path)) return std::nullopt;
    return suite_test::readFile(path);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    suite_test::writeFile(path, bytes);
  }

  static std::string Text(UINT id, const std::string& path = std::string()) {
    CString text;
    text.LoadString(id);
    return AfxFormatText(text, {path});
  }

  static std::string FieldText(CDialog& d) { return d.FindControl(IDC_CONFIG_PATH)->text; }
  static std::vector<std::string> ListItems(CDialog& d) { return d.FindControl(IDC_USER_LIST)->items; }

  suite_test::ScratchFolder scratch_{"rosterseed"};
  const std::string dir_ = scratch_.path().string();
  suite_test::ScopedRegistry registry_;
  CRosterSeedApp app_;
  ScriptedHost host_;
};

inline const std::string kCreated = kDefaultBlock + "user ops@hostA\r\n";

}  // namespace rosterseed_test
