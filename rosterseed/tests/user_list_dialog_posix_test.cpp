// RosterSeed's write stopped by a POSIX facility: the file-size limit (RLIMIT_FSIZE),
// which Windows does not have.
#include <gtest/gtest.h>

#include <string>

#include "platform/process_signals.h"
#include "roster_seed_test.h"
#include "suite_test/process.h"

namespace {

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

}  // namespace
