// File times: the 1601 epoch and MS-DOS dates, and the checks every system shares
// around reading and writing a file's times and converting local times.
#include "platform/file_times.h"

#include "platform/fault_injection.h"
#include "system.h"

namespace platform {
namespace {

// One tick is 100 nanoseconds, so a second holds 10,000,000 ticks.
constexpr std::int64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifferenceSeconds = 11644473600;

// Gregorian rule: 1900 is no leap year (divisible by 100), 2000 is one (divisible by 400).
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be 1-12, as kDays is indexed by month - 1; dosDateTimeToFileTime checks the range
  // before it calls this.
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day) {
  // The year is counted from March, so January and February belong to the year before and February
  // 29 falls at the year's end. Trace for 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe
  // 135080, and 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = static_cast<int>(year - era * 400);
  // The day of the year counted from March 1, with March as month 0.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

FileTime fileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  FileTime t;
  // Unix seconds are moved to the 1601 epoch, then scaled, and nanoseconds below 100 are dropped.
  // For seconds 0 and nanoseconds 250 the result is 116444736000000000 + 2 ticks.
  t.ticks =
      static_cast<std::uint64_t>((seconds + kEpochDifferenceSeconds) * kTicksPerSecond + nanoseconds / 100);
  return t;
}

std::int64_t unixSecondsFromFileTime(FileTime time) {
  // The tick fraction is cut off by the division before the epoch is taken away, so this gives
  // whole seconds only.
  return static_cast<std::int64_t>(time.ticks / kTicksPerSecond) - kEpochDifferenceSeconds;
}

Win32Error dosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime, FileTime& time) {
  // DOS date: bits 9-15 count years from 1980, bits 5-8 the month, bits 0-4 the day. DOS time:
  // bits 11-15 the hour, bits 5-10 the minute, bits 0-4 two-second units, so the seconds are
  // always even.
  const int year = 1980 + (dosDate >> 9);
  const int month = (dosDate >> 5) & 0x0F;
  const int day = dosDate & 0x1F;
  const int hour = dosTime >> 11;
  const int minute = (dosTime >> 5) & 0x3F;
  const int second = (dosTime & 0x1F) * 2;
  // Month 0, February 29 in a year that is not a leap year, hour 24 and two-second units 30 or 31
  // (60 or 62 seconds) are all rejected. The month is checked before daysInMonth is reached.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return kErrorInvalidParameter;
  }
  const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // No time zone is applied: the fields are counted as they stand.
  time = fileTimeFromUnix(seconds);
  return kErrorSuccess;
}

Win32Error localFileTimeToFileTime(FileTime local, FileTime& utc) {
  // Time zones move whole seconds: the fraction passes through as it is.
  const std::uint64_t fraction = local.ticks % kTicksPerSecond;
  FileTime whole;
  // Only the whole seconds go through the zone conversion. For local ticks ending in 1234567,
  // those 1234567 ticks are added back to the UTC result unchanged.
  if (Win32Error e = system::localWholeSecondsToUtc(FileTime{local.ticks - fraction}, whole)) return e;
  utc = FileTime{whole.ticks + fraction};
  return kErrorSuccess;
}

Win32Error fileTimeToLocalTime(FileTime utc, std::tm& local) { return system::utcToLocalTime(utc, local); }

bool creationTimeSettable() noexcept { return system::creationTimeSettable(); }

Win32Error getFileTimes(const File& file, FileTime* creation, FileTime* lastAccess, FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  FileTime created, accessed, written;
  bool creationKnown = false;
  if (Win32Error e = system::readFileTimes(NativeFile::handle(file), created, creationKnown, accessed, written))
    return e;
  // Asking for a creation time the file system does not keep fails the whole call, and none of the
  // outputs are written, not even the other times.
  if (creation && !creationKnown) return kErrorNotSupported;
  if (creation) *creation = created;
  if (lastAccess) *lastAccess = accessed;
  if (lastWrite) *lastWrite = written;
  return kErrorSuccess;
}

Win32Error setFileTimes(const File& file, const FileTime* creation, const FileTime* lastAccess,
                        const FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  // Unlike in file_system.cpp, the handle is checked before the injected fault.
  if (Win32Error injected = injectedFault(FaultOperation::fileTimesSet)) return injected;
  // Refused before the file is touched, so a caller never takes an unset time for a set one.
  if (creation && !system::creationTimeSettable()) return kErrorNotSupported;
  // A null pointer leaves that time as it is.
  return system::writeFileTimes(NativeFile::handle(file), creation, lastAccess, lastWrite);
}

}  // namespace platform
