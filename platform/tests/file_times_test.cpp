#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/file_times.h"
#include "suite_test/files.h"
#include "suite_test/scoped_time_zone.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

std::uint16_t dosDate(int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d); }
std::uint16_t dosTime(int h, int mi, int s) { return static_cast<std::uint16_t>(h << 11 | mi << 5 | s / 2); }

TEST(DosDateTest, ConvertsValidDatesAndRefusesInvalidOnes) {
  FileTime t;
  ASSERT_EQ(dosDateTimeToFileTime(dosDate(1980, 1, 1), dosTime(0, 0, 0), t), kErrorSuccess);
  EXPECT_EQ(unixSecondsFromFileTime(t), 315532800);
  ASSERT_EQ(dosDateTimeToFileTime(dosDate(2024, 2, 29), dosTime(23, 59, 58), t), kErrorSuccess);
  EXPECT_EQ(unixSecondsFromFileTime(t), 1709251198);
  EXPECT_EQ(t.ticks, 1709251198ull * 10000000ull + 116444736000000000ull);

  struct Bad {
    std::uint16_t date, time;
  };
  for (Bad b : {Bad{dosDate(2023, 2, 29), 0}, Bad{dosDate(2021, 13, 1), 0}, Bad{dosDate(2021, 0, 1), 0},
                Bad{dosDate(2021, 1, 0), 0}, Bad{dosDate(2021, 4, 31), 0},
                Bad{dosDate(2021, 1, 1), dosTime(24, 0, 0)}, Bad{dosDate(2021, 1, 1), dosTime(1, 60, 0)},
                Bad{dosDate(2021, 1, 1), static_cast<std::uint16_t>(30)}}) {
    EXPECT_EQ(dosDateTimeToFileTime(b.date, b.time, t), kErrorInvalidParameter) << b.date << " " << b.time;
  }
}

struct ZoneCase {
  const char* label;
  const char* tz;
  int y, m, d, h;
  std::int64_t offsetSeconds;  // UTC minus local
};

class LocalToUtcTest : public testing::TestWithParam<ZoneCase> {
 protected:
  suite_test::ScopedTimeZone zone_{GetParam().tz};
};

TEST_P(LocalToUtcTest, UsesTheOffsetInForceAtThatMoment) {
  const ZoneCase& c = GetParam();
  FileTime local, utc;
  ASSERT_EQ(dosDateTimeToFileTime(dosDate(c.y, c.m, c.d), dosTime(c.h, 30, 10), local), kErrorSuccess);
  local.ticks += 1234567;  // fractions of a second survive
  ASSERT_EQ(localFileTimeToFileTime(local, utc), kErrorSuccess);
  EXPECT_EQ(static_cast<std::int64_t>(utc.ticks - local.ticks), c.offsetSeconds * 10000000);
}

const ZoneCase kZones[] = {
    {"Utc", "UTC0", 2021, 7, 1, 12, 0},
    {"EasternStandard", "EST5EDT,M3.2.0,M11.1.0", 2021, 1, 15, 12, 5 * 3600},
    {"EasternDaylight", "EST5EDT,M3.2.0,M11.1.0", 2021, 7, 15, 12, 4 * 3600},
    {"CentralEuropeanSummer", "CET-1CEST,M3.5.0,M10.5.0/3", 2021, 7, 15, 12, -2 * 3600},
    {"IndiaHalfHour", "IST-5:30", 2021, 3, 3, 3, -(5 * 3600 + 1800)},
};

INSTANTIATE_TEST_SUITE_P(Zones, LocalToUtcTest, testing::ValuesIn(kZones),
                         [](const testing::TestParamInfo<ZoneCase>& i) { return std::string(i.param.label); });

class FileTimesTest : public testing::Test {
 protected:
  void SetUp() override { suite_test::writeFile(path_, "x"); }
  suite_test::ScratchFolder scratch_{"platform-times"};
  const std::string path_ = (scratch_ / "file").string();
};

TEST_F(FileTimesTest, SetsWhatItIsGivenAndKeepsTheRest) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting), kErrorSuccess);
  const FileTime access = fileTimeFromUnix(1000000000, 123456700);
  const FileTime write = fileTimeFromUnix(1600000000, 50);  // below 100 ns: dropped
  ASSERT_EQ(setFileTimes(f, nullptr, &access, &write), kErrorSuccess);
  FileTime gotAccess, gotWrite;
  ASSERT_EQ(getFileTimes(f, nullptr, &gotAccess, &gotWrite), kErrorSuccess);
  EXPECT_EQ(gotAccess, access);
  EXPECT_EQ(gotWrite, fileTimeFromUnix(1600000000, 0));

  const FileTime later = fileTimeFromUnix(1700000000);
  ASSERT_EQ(setFileTimes(f, nullptr, nullptr, &later), kErrorSuccess);
  ASSERT_EQ(getFileTimes(f, nullptr, &gotAccess, &gotWrite), kErrorSuccess);
  EXPECT_EQ(gotAccess, access);
  EXPECT_EQ(gotWrite, later);
}

TEST_F(FileTimesTest, CreationTimeIsRefusedNotFaked) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting), kErrorSuccess);
  ASSERT_FALSE(creationTimeSettable());
  FileTime before;
  ASSERT_EQ(getFileTimes(f, nullptr, nullptr, &before), kErrorSuccess);
  const FileTime t = fileTimeFromUnix(1500000000);
  EXPECT_EQ(setFileTimes(f, &t, &t, &t), kErrorNotSupported);
  EXPECT_EQ(lastError(), kErrorNotSupported);
  FileTime after;
  ASSERT_EQ(getFileTimes(f, nullptr, nullptr, &after), kErrorSuccess);
  EXPECT_EQ(after, before);  // nothing was changed

  File closed;
  EXPECT_EQ(setFileTimes(closed, nullptr, &t, nullptr), kErrorInvalidHandle);
  EXPECT_EQ(getFileTimes(closed, nullptr, &after, nullptr), kErrorInvalidHandle);
}

}  // namespace
