#include "EntryTime.h"

using platform::kErrorSuccess;

namespace parcelkit {

bool entryTimeToUtc(unsigned long dosDateTime, platform::FileTime& utc) {
  platform::FileTime local;
  return platform::dosDateTimeToFileTime(static_cast<std::uint16_t>(dosDateTime >> 16),
                                         static_cast<std::uint16_t>(dosDateTime & 0xFFFF),
                                         local) == kErrorSuccess &&
         platform::localFileTimeToFileTime(local, utc) == kErrorSuccess;
}

bool EntryTimes::toUtc(unsigned long dosDateTime, platform::FileTime& utc) {
  if (!known_ || dosDateTime != dosDateTime_) {
    converted_ = entryTimeToUtc(dosDateTime, utc_);
    dosDateTime_ = dosDateTime;
    known_ = true;
  }
  utc = utc_;
  return converted_;
}

bool stampEntryTime(platform::File& file, unsigned long dosDateTime) {
  platform::FileTime utc;
  return entryTimeToUtc(dosDateTime, utc) && stampFileTime(file, utc);
}

bool stampFileTime(platform::File& file, const platform::FileTime& utc) {
  // A null last-access time leaves it as it is. The creation time is set only
  // where the platform can set it; elsewhere the file system keeps its own.
  return platform::setFileTimes(file, platform::creationTimeSettable() ? &utc : nullptr, nullptr, &utc) ==
         kErrorSuccess;
}

}  // namespace parcelkit
