// UTC calendar time across the calendar's edges, before 1970 and beyond 32-bit times.
#include "platform/utc_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Expected fields are in human form: full year, month 1–12, weekday 0 = Sunday, yearDay from 0.
// The loop shifts tm's offsets to match. Example: 951782400 / 86400 = 11016 days, 11016 mod 7 = 5,
// and Thursday (4) plus 5 gives 2 (Tuesday), for 2000-02-29.
TEST(UtcTimeTest, BreaksMomentsDownAsGmtimeDoes) {
  // 2147483647 and 2147483648 straddle the signed 32-bit limit. 2100-03-01 has yearDay 59 where
  // 2000-03-01 has 60, because 2100 is not a leap year.
  struct Case {
    std::int64_t seconds;
    int year, month, day, hour, minute, second, weekday, yearDay;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 4, 0},
      {-1, 1969, 12, 31, 23, 59, 59, 3, 364},
      {-86400, 1969, 12, 31, 0, 0, 0, 3, 364},
      {951782400, 2000, 2, 29, 0, 0, 0, 2, 59},
      {951868800, 2000, 3, 1, 0, 0, 0, 3, 60},
      {978220800, 2000, 12, 31, 0, 0, 0, 0, 365},
      {1103760000, 2004, 12, 23, 0, 0, 0, 4, 357},
      {2147483647, 2038, 1, 19, 3, 14, 7, 2, 18},
      {2147483648, 2038, 1, 19, 3, 14, 8, 2, 18},
      {4107542400, 2100, 3, 1, 0, 0, 0, 1, 59},
      {-2208988800, 1900, 1, 1, 0, 0, 0, 1, 0},
      {-62135596800, 1, 1, 1, 0, 0, 0, 1, 0},
      {253402300799, 9999, 12, 31, 23, 59, 59, 5, 364},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::tm t{};
    // ASSERT stops at the first moment refused, so the later checks never read an unfilled tm.
    ASSERT_TRUE(platform::utcCalendarTime(c.seconds, t)) << c.seconds;
    EXPECT_EQ(t.tm_year + 1900, c.year) << c.seconds;
    EXPECT_EQ(t.tm_mon + 1, c.month) << c.seconds;
    EXPECT_EQ(t.tm_mday, c.day) << c.seconds;
    EXPECT_EQ(t.tm_hour, c.hour) << c.seconds;
    EXPECT_EQ(t.tm_min, c.minute) << c.seconds;
    EXPECT_EQ(t.tm_sec, c.second) << c.seconds;
    EXPECT_EQ(t.tm_wday, c.weekday) << c.seconds;
    EXPECT_EQ(t.tm_yday, c.yearDay) << c.seconds;
    // UTC has no daylight saving, so the flag is always zero.
    EXPECT_EQ(t.tm_isdst, 0) << c.seconds;
  }
}

// Seconds at either int64 limit are billions of years away, a year tm_year's int cannot hold. The
// preset 77 shows that a refused call writes nothing.
TEST(UtcTimeTest, YearBeyondTmYearIsRefusedAndLeavesTheFieldsAlone) {
  std::tm t{};
  t.tm_year = 77;
  EXPECT_FALSE(platform::utcCalendarTime(INT64_MAX, t));
  EXPECT_FALSE(platform::utcCalendarTime(INT64_MIN, t));
  EXPECT_EQ(t.tm_year, 77);
}

}  // namespace
