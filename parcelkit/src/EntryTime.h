// An entry's time stamp: its MS-DOS local date and time, set on an extracted file.
#pragma once

#include "platform/file.h"
#include "platform/file_times.h"

namespace parcelkit {

// MS-DOS date (high 16 bits) and time (low 16 bits), read as local time under
// TZ, to a UTC file time. False for a date or time out of range.
bool entryTimeToUtc(unsigned long dosDateTime, platform::FileTime& utc);

// entryTimeToUtc for the entries of one walk, one after another: it keeps the
// last time converted, as an archive's entries mostly share a few times and
// each conversion reads the time zone. One walk's: a time zone changed between
// walks is read again.
class EntryTimes {
 public:
  bool toUtc(unsigned long dosDateTime, platform::FileTime& utc);

 private:
  bool known_ = false;
  unsigned long dosDateTime_ = 0;
  bool converted_ = false;
  platform::FileTime utc_;
};

// Sets the last-write time (and the creation time where the platform can) of
// an open file to the entry's time; the last-access time stays as it is.
bool stampEntryTime(platform::File& file, unsigned long dosDateTime);
// The same with the time already converted by entryTimeToUtc: the conversion
// reads the time zone, which threads must not do at once.
bool stampFileTime(platform::File& file, const platform::FileTime& utc);

}  // namespace parcelkit
