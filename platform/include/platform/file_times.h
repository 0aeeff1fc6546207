// File times: reading and writing a file's times, and the conversions from
// MS-DOS date and time and from local time.
//
// A FileTime counts 100-nanosecond intervals since 1601-01-01, as the system's
// file times do. Local times are converted with the local time zone (TZ), using
// the offset (standard or daylight) in force at the converted moment.
//
// The creation (birth) time of a file is kept by the file system on this
// platform and cannot be set: creationTimeSettable() says so, and setFileTimes
// refuses a creation time with kErrorNotSupported without touching the file,
// so a caller never mistakes an unset time for a set one.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

struct FileTime {
  std::uint64_t ticks = 0;  // 100 ns since 1601-01-01
  friend bool operator==(FileTime a, FileTime b) { return a.ticks == b.ticks; }
  friend bool operator!=(FileTime a, FileTime b) { return a.ticks != b.ticks; }
};

// Seconds since 1970-01-01 (UTC when the FileTime is UTC) and the remaining
// nanoseconds, and back.
FileTime fileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds = 0);
std::int64_t unixSecondsFromFileTime(FileTime time);

// MS-DOS date (bits 15-9 years since 1980, 8-5 month, 4-0 day) and time (15-11
// hours, 10-5 minutes, 4-0 seconds / 2) to a FileTime in the same (local)
// time. A month, day, hour, minute or second out of range gives
// kErrorInvalidParameter.
Win32Error dosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime, FileTime& time);

// A local FileTime to UTC under the time zone TZ names.
Win32Error localFileTimeToFileTime(FileTime local, FileTime& utc);

// A UTC FileTime broken down in local time under TZ, as the runtime's
// localtime gives it (tm_year counts from 1900, tm_mon from 0).
Win32Error fileTimeToLocalTime(FileTime utc, std::tm& local);

// Whether setFileTimes can set a creation time on this platform.
bool creationTimeSettable() noexcept;

// Reads the times of an open file; a null pointer skips that time. The creation
// time is the file system's birth time; where the file system keeps none it
// gives kErrorNotSupported.
Win32Error getFileTimes(const File& file, FileTime* creation, FileTime* lastAccess, FileTime* lastWrite);

// Sets the times of an open file; a null pointer leaves that time as it is.
// A creation time where creationTimeSettable() is false gives
// kErrorNotSupported and changes nothing.
Win32Error setFileTimes(const File& file, const FileTime* creation, const FileTime* lastAccess,
                        const FileTime* lastWrite);

}  // namespace platform
