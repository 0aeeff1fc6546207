// POSIX only: the layer's UTC calendar time against the C library's gmtime_r, which the
// Windows runtime lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/utc_time.h"

namespace {

TEST(UtcTimePosixTest, AgreesWithGmtimeAcrossFourCenturies) {
  // A step of prime length visits every time of day and day of the week.
  for (std::int64_t s = -12219292800; s < 12219292800; s += 86400 * 97 + 3607) {
    const std::time_t seconds = static_cast<std::time_t>(s);
    std::tm expected{}, actual{};
    ASSERT_NE(gmtime_r(&seconds, &expected), nullptr);
    ASSERT_TRUE(platform::utcCalendarTime(s, actual));
    ASSERT_EQ(actual.tm_year, expected.tm_year) << s;
    ASSERT_EQ(actual.tm_mon, expected.tm_mon) << s;
    ASSERT_EQ(actual.tm_mday, expected.tm_mday) << s;
    ASSERT_EQ(actual.tm_hour, expected.tm_hour) << s;
    ASSERT_EQ(actual.tm_min, expected.tm_min) << s;
    ASSERT_EQ(actual.tm_sec, expected.tm_sec) << s;
    ASSERT_EQ(actual.tm_wday, expected.tm_wday) << s;
    ASSERT_EQ(actual.tm_yday, expected.tm_yday) << s;
  }
}

}  // namespace
