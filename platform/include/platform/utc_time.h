// UTC calendar time, computed by the layer itself: no time-zone data, no system call and
// no shared buffer, so it is the same on every system, for every thread and any moment.
// Inline, so that the support libraries installed on their own use it without linking
// the layer.
#pragma once

#include <climits>
#include <cstdint>
#include <ctime>

namespace platform {

// Breaks `unixSeconds` (seconds since 1970-01-01 00:00:00 UTC, earlier moments negative)
// down into UTC calendar fields as gmtime does: tm_year counts from 1900, tm_mon from 0,
// tm_wday from Sunday, tm_yday from 1 January, tm_isdst is 0. Returns false, leaving
// `out` untouched, when the year does not fit tm_year.
//
// Days since 1970 become a civil date in the proleptic Gregorian calendar by whole
// 400-year eras (146097 days each), so every count of seconds maps without a loop or table.
inline bool utcCalendarTime(std::int64_t unixSeconds, std::tm& out) noexcept {
  constexpr std::int64_t kSecondsPerDay = 86400;
  std::int64_t days = unixSeconds / kSecondsPerDay;
  std::int64_t secondOfDay = unixSeconds % kSecondsPerDay;
  if (secondOfDay < 0) {
    secondOfDay += kSecondsPerDay;
    --days;
  }

  // Eras start on 1 March 0000, so the leap day ends each era's years.
  const std::int64_t shifted = days + 719468;  // days from 0000-03-01 to 1970-01-01
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;  // [0, 146096]
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const std::int64_t dayOfYear =
      dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // from 1 March
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;       // [0, 11]
  const std::int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;  // [1, 12]
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  if (year - 1900 > INT_MAX || year - 1900 < INT_MIN) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Day of the year from 1 January: March onwards follows January and February.
  const std::int64_t yearDay = month > 2 ? dayOfYear + 59 + (leap ? 1 : 0) : dayOfYear - 306;
  std::int64_t weekday = (days + 4) % 7;  // 1970-01-01 was a Thursday
  if (weekday < 0) weekday += 7;

  out = std::tm{};
  out.tm_year = static_cast<int>(year - 1900);
  out.tm_mon = static_cast<int>(month - 1);
  out.tm_mday = static_cast<int>(day);
  out.tm_hour = static_cast<int>(secondOfDay / 3600);
  out.tm_min = static_cast<int>(secondOfDay / 60 % 60);
  out.tm_sec = static_cast<int>(secondOfDay % 60);
  out.tm_wday = static_cast<int>(weekday);
  out.tm_yday = static_cast<int>(yearDay);
  out.tm_isdst = 0;
  return true;
}

}  // namespace platform
