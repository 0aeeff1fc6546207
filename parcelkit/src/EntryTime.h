// An entry's time stamp: its MS-DOS local date and time, set on an extracted file.
#pragma once

#include "platform/file.h"
#include "platform/file_times.h"

namespace parcelkit {

// MS-DOS date (high 16 bits) and time (low 16 bits), read as local time under
// TZ, to a UTC file time. False for a date or time out of range.
bool entryTimeToUtc(unsigned long dosDateTime, platform::FileTime& utc);

// Sets the last-write time (and the creation time where the platform can) of
// an open file to the entry's time; the last-access time stays as it is.
bool stampEntryTime(platform::File& file, unsigned long dosDateTime);
// The same with the time already converted by entryTimeToUtc: the conversion
// reads the time zone, which threads must not do at once.
bool stampFileTime(platform::File& file, const platform::FileTime& utc);

}  // namespace parcelkit
