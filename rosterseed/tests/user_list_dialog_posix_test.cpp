// RosterSeed against POSIX facilities Windows does not have: the file-size
// limit (RLIMIT_FSIZE), the umask and other users, FIFOs and devices in the
// registry store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process_signals.h"
#include "roster_seed_test.h"
#include "suite_test/bounded_child.h"
#include "suite_test/ordinary_user.h"
#include "suite_test/process.h"
#include "suite_test/scoped_umask.h"

namespace {

using suite_test::ScopedUmask;

using namespace rosterseed_test;

// A write stopped part way by the system's real file-size limit, in a copy of this
// process that writes into this test's folder: the framework's report, nothing stored.
TEST_F(RosterSeedTest, WriteStoppedByTheFileSizeLimitKeepsWhatWasWrittenAndStoresNothing) {
  if (!suite_test::supportsLimitedChild()) GTEST_SKIP() << "no file-size limits here";
  const std::string path = dir_ + "/agent.cfg";
  const int outcome = suite_test::runLimitedChild(70, [this, &path] {
    platform::reportFileSizeLimitAsError();  // as the program does at start
    AddUser("ops", "hostA");
    host_.Click(IDC_WRITE_CONFIG);
    bool stayed = false;
    host_.Inspect([&stayed](CDialog&) { stayed = true; }).Command(IDOK);
    Run({path});
    return stayed && host_.problems().empty() && host_.boxes().size() == 1 &&
                   host_.boxes()[0].flags == (MB_OK | MB_ICONEXCLAMATION) &&
                   host_.boxes()[0].text.find(path) != std::string::npos &&
                   host_.boxes()[0].text.find("The file size exceeds the limit allowed") != std::string::npos
               ? 0
               : 1;
  });
  EXPECT_EQ(outcome, 0) << "the run went on, or its box was not the size limit's";
  EXPECT_EQ(FileBytes(path), kCreated.substr(0, 70));
  EXPECT_EQ(StoredConfigPath(), std::nullopt);
}

// The folder of the agent's key in this test's registry store.
fs::path AgentKeyFolder() {
  return fs::path(std::getenv("VANTORA_REGISTRY_ROOT")) / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Veltrix" /
         "Agent" / "1.0";
}

// What another user tries after RosterSeed ran under umask 000. In the script
// $1 is the configuration file, $2 the agent key's folder, $3 a folder the
// user may write.
struct AttackerStep {
  const char* name;
  const char* script;
};
void PrintTo(const AttackerStep& s, std::ostream* os) { *os << s.name; }

const AttackerStep kAttackerSteps[] = {
    {"AddAPrivilegedUser", R"(printf 'user evil@hostX\r\n' >> "$1")"},
    {"EmptyTheUserList", R"(: > "$1")"},
    {"PointConfigPathElsewhere",
     R"(printf 'VREG\001\000\000\000/tmp/evil.cfg\000' > "$3/v" && mv -f "$3/v" "$2/=ConfigPath")"},
    {"RemoveConfigPath", R"(rm -f "$2/=ConfigPath")"},
};

class UmaskTest : public RosterSeedTest, public testing::WithParamInterface<AttackerStep> {};

// Under umask 000 the new file is 0644 at most and the store's keys 0755, so
// only their owner can change the user list or ConfigPath.
TEST_P(UmaskTest, AnotherUserCannotChangeWhatRosterSeedWrote) {
  std::string whyNot;
  const std::vector<std::string> asNobody = suite_test::ordinaryUserWrapper(whyNot);
  if (asNobody.empty()) GTEST_SKIP() << whyNot;
  const fs::path open = scratch_ / "attacker";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);

  const std::string path = dir_ + "/agent.cfg";
  {
    ScopedUmask everyone(0);
    AddUser("ops", "hostA");
    host_.Click(IDC_WRITE_CONFIG);
    Run({path});
  }
  ExpectScriptPlayed();
  ASSERT_EQ(FileBytes(path), kCreated);
  ASSERT_EQ(StoredConfigPath(), path + '\0');

  const suite_test::RunResult attack = suite_test::runAsOrdinaryUser(
      asNobody, GetParam().script, {path, AgentKeyFolder().string(), open.string()});
  ASSERT_TRUE(attack.started);
  EXPECT_NE(attack.exitStatus, 0) << "the other user's step succeeded";
  EXPECT_EQ(FileBytes(path), kCreated);
  EXPECT_EQ(StoredConfigPath(), path + '\0');
}

INSTANTIATE_TEST_SUITE_P(Steps, UmaskTest, testing::ValuesIn(kAttackerSteps),
                         [](const auto& info) { return std::string(info.param.name); });

struct NotAFile {
  const char* name;
  void (*make)(const fs::path& valueFile);
};
void PrintTo(const NotAFile& n, std::ostream* os) { *os << n.name; }

const NotAFile kNotFiles[] = {
    {"FifoWithoutWriter", [](const fs::path& v) { ASSERT_EQ(::mkfifo(v.c_str(), 0644), 0); }},
    {"LinkToDevZero", [](const fs::path& v) { fs::create_symlink("/dev/zero", v); }},
};

class ConfigPathNotAFileTest : public RosterSeedTest, public testing::WithParamInterface<NotAFile> {};

// ConfigPath is unreadable, so the program starts as with no value: an empty
// path and "Create/Overwrite File". It runs in a copy of this process that a
// watchdog and a bound on memory end if the read never returns.
TEST_P(ConfigPathNotAFileTest, ProgramStartsWithAnEmptyPath) {
  PresetConfigPath(dir_ + "/agent.cfg");
  const fs::path value = AgentKeyFolder() / "=ConfigPath";
  fs::remove(value);
  GetParam().make(value);

  const int outcome = suite_test::runBoundedChild([this] {
    bool emptyInCreateMode = false;
    host_.Inspect([&emptyInCreateMode](CDialog& d) {
      emptyInCreateMode = FieldText(d).empty() && d.FindControl(IDC_CREATE_OVERWRITE_FILE)->checked &&
                          !d.FindControl(IDC_USE_EXISTING_FILE)->checked;
    });
    host_.Command(IDOK);
    Run({});
    return emptyInCreateMode && host_.problems().empty() && host_.boxes().empty() ? 0 : 1;
  });
  EXPECT_EQ(outcome, 0) << "-1: the start blocked or ran out of memory; 1: it did not start empty";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigPathNotAFileTest, testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The locale's encoding here is UTF-8, which holds every name: entries go out
// in UTF-8 bytes, whatever their characters.
TEST_F(RosterSeedTest, NamesGoOutInUtf8WhateverTheirCharacters) {
  const std::string path = dir_ + "/agent.cfg";
  const Entries entries{{"J\xC3\xB6rg", "b\xC3\xBCro"}, {"\xC5\x81ukasz", "host\xE2\x9C\x93"}};
  for (const auto& e : entries) AddUser(e.first, e.second);
  host_.Click(IDC_WRITE_CONFIG);
  Run({path});
  ExpectScriptPlayed();
  ASSERT_EQ(host_.boxes().size(), 1u) << "only the success box";
  EXPECT_EQ(FileBytes(path), kDefaultBlock + userLines(entries));
}

}  // namespace
