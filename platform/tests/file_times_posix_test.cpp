// File times where only POSIX can be the judge: time-zone rules given as TZ strings, and a
// creation time that the file system keeps but no call can set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "file_times_fixture.h"
#include "platform/file.h"
#include "platform/file_times.h"
#include "suite_test/scoped_time_zone.h"

namespace {

using namespace platform;
using platform_test::dosDate;
using platform_test::dosTime;
using platform_test::FileTimesTest;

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
                         [](const testing::TestParamInfo<ZoneCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(FileTimesTest, CreationTimeIsRefusedNotFaked) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting),
            kErrorSuccess);
  ASSERT_FALSE(creationTimeSettable());
  FileTime before;
  ASSERT_EQ(getFileTimes(f, nullptr, nullptr, &before), kErrorSuccess);
  const FileTime t = fileTimeFromUnix(1500000000);
  EXPECT_EQ(setFileTimes(f, &t, &t, &t), kErrorNotSupported);
  FileTime after;
  ASSERT_EQ(getFileTimes(f, nullptr, nullptr, &after), kErrorSuccess);
  EXPECT_EQ(after, before);  // nothing was changed

  File closed;
  EXPECT_EQ(setFileTimes(closed, nullptr, &t, nullptr), kErrorInvalidHandle);
  EXPECT_EQ(getFileTimes(closed, nullptr, &after, nullptr), kErrorInvalidHandle);
}

}  // namespace
