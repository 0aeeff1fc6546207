/*
 * Tests the log in three ways. A sink installed with setSink must receive every field of a record.
 * Parameterised cases check how a record's text joins tag and detail. The default sink must append
 * one formatted line per record to the file that VANTO_LOG_FILE names, with the variable set only
 * for a scope inside a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "suite_test/files.h"
#include "suite_test/scoped_environment.h"
#include "vantoutilities/VNTLog.h"

namespace {

TEST(VNTLogTest, RecordsReachTheSinkWithEveryField) {
  std::vector<VNTLogRecord> seen;
  VNTLog::Sink previous = VNTLog::setSink([&](const VNTLogRecord& r) { seen.push_back(r); });
  VNTLog::log("NDU: Unzipping ", "docs/a.txt", VantoTraceLog::information, VantoTraceLog::normal, 0,
              VNTLog::CIMOMLOG);
  // Puts the previous sink back, so that later tests, the file test among them, go through the
  // default sink again.
  VNTLog::setSink(std::move(previous));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tag.str(), "NDU: Unzipping ");
  EXPECT_EQ(seen[0].detail.str(), "docs/a.txt");
  // information is 4 and normal is 2 in VantoTraceLog's enums.
  EXPECT_EQ(seen[0].severity, 4);
  EXPECT_EQ(seen[0].verbosity, 2);
  EXPECT_EQ(seen[0].code, 0u);
  EXPECT_EQ(seen[0].channel, VNTLog::CIMOMLOG);
}

struct JoinCase {
  const char* label;
  const char* tag;
  const char* detail;
  const char* text;
};

class VNTLogJoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(VNTLogJoinTest, TextJoinsTagAndDetail) {
  VNTLogRecord r{GetParam().tag, GetParam().detail, VantoTraceLog::information, VantoTraceLog::normal, 0, 0};
  EXPECT_EQ(r.text(), GetParam().text);
}

// Each label becomes the test's name through the generator of the instantiation below, so labels
// must be unique and valid as identifiers.
const JoinCase kJoins[] = {
    {"TagEndsInBlank", "NDU: Opening ", "/p/b.ndu", "NDU: Opening /p/b.ndu"},
    {"TagEndsInTwoBlanks", "NDU:  ", "Failed to open the zip file", "NDU:  Failed to open the zip file"},
    {"TagWithoutBlank", "NDU: folder does not exist or cannot be created", "/x",
     "NDU: folder does not exist or cannot be created /x"},
    {"EmptyDetail", "NDU: ", "", "NDU: "},
    {"EmptyTag", "", "detail", "detail"},
};

INSTANTIATE_TEST_SUITE_P(Texts, VNTLogJoinTest, testing::ValuesIn(kJoins),
                         [](const testing::TestParamInfo<JoinCase>& i) {
                           return std::string(i.param.label);
                         });

TEST(VNTLogTest, DefaultSinkAppendsToTheFileTheEnvironmentNames) {
  const suite_test::ScratchFolder folder("vntlog");
  const std::filesystem::path file = folder / "vnt.log";
  {
    const suite_test::ScopedEnvironment logFile("VANTO_LOG_FILE", file.string());
    VNTLog::log("NDU: ", "first", VantoTraceLog::information, VantoTraceLog::normal, 0, VNTLog::CIMOMLOG);
    VNTLog::log("NDU: ", "second", VantoTraceLog::error, VantoTraceLog::normal, 0, VNTLog::CIMOMLOG);
  }
  // Read after the scope has ended; both records were written while VANTO_LOG_FILE still named the
  // file.
  std::istringstream in(suite_test::readFile(file));
  std::string line1, line2;
  std::getline(in, line1);
  std::getline(in, line2);
  // Only a substring is checked, because each line begins with a UTC time stamp that changes from
  // run to run.
  EXPECT_NE(line1.find(" INFO [2] NDU: first"), std::string::npos) << line1;
  EXPECT_NE(line2.find(" ERROR [2] NDU: second"), std::string::npos) << line2;
}

}  // namespace
