// tagwire.dll loaded on demand, used on several threads and unloaded while the program goes on:
// no thread's end and no process exit may call into the unloaded image, and a program that exits
// with the library loaded ends normally too. Each scenario runs in a process of its own
// (tagwire_unload_probe), whose exit status and steps are checked here.
#include <gtest/gtest.h>

#include <string>

#include "suite_test/process.h"

namespace {

struct Scenario {
  const char* name;
  const char* steps;  // what the probe prints when every step succeeds
};

const Scenario kScenarios[] = {
    {"thread-ends-after-unload", "loaded\nunloaded\nthread ended\ndone\n"},
    {"ended-thread-then-unload", "loaded\nunloaded\ndone\n"},
    {"reload", "loaded\nunloaded\nloaded\nunloaded\ndone\n"},
    {"exit-while-loaded", "loaded\ndone\n"},
};

class LibraryUnload : public testing::TestWithParam<Scenario> {};

TEST_P(LibraryUnload, ThreadsAndTheProcessEndCleanly) {
  const Scenario& s = GetParam();
  const suite_test::RunResult run = suite_test::runProgram({TAGWIRE_UNLOAD_PROBE, TAGWIRE_DLL, s.name});
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.standardOutput, s.steps) << run.standardError;
  EXPECT_EQ(run.exitStatus, 0) << std::hex << "status 0x" << static_cast<unsigned>(run.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LibraryUnload, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
