// File times' primitives on POSIX: statx to read, futimens to write, mktime for TZ.
// Linux keeps a file's birth time but offers no call to set it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "posix_support.h"
#include "platform/file_times.h"
#include "system.h"

namespace platform {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

struct timespec toTimespec(FileTime t) {
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(unixSecondsFromFileTime(t));
  ts.tv_nsec = static_cast<long>(t.ticks % kTicksPerSecond) * 100;
  return ts;
}

}  // namespace

Win32Error system::localWholeSecondsToUtc(FileTime local, FileTime& utc) {
  // Break the local reading down as if it were UTC, then let mktime place it in TZ.
  time_t asUtc = static_cast<time_t>(unixSecondsFromFileTime(local));
  struct tm broken;
  if (!gmtime_r(&asUtc, &broken)) return kErrorInvalidParameter;
  broken.tm_isdst = -1;  // the zone's own rules decide whether daylight time applies
  errno = 0;
  time_t seconds = std::mktime(&broken);
  if (seconds == static_cast<time_t>(-1) && errno != 0) return kErrorInvalidParameter;
  utc = fileTimeFromUnix(seconds);
  return kErrorSuccess;
}

Win32Error system::utcToLocalTime(FileTime utc, std::tm& local) {
  const time_t seconds = static_cast<time_t>(unixSecondsFromFileTime(utc));
  if (!localtime_r(&seconds, &local)) return kErrorInvalidParameter;
  return kErrorSuccess;
}

bool system::creationTimeSettable() noexcept { return false; }

Win32Error system::readFileTimes(File::NativeHandle handle, FileTime& creation, bool& creationKnown,
                                 FileTime& lastAccess, FileTime& lastWrite) {
  struct statx sx;
  if (::statx(static_cast<int>(handle), "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &sx) != 0)
    return errorFromErrno(errno);
  auto convert = [](const struct statx_timestamp& s) { return fileTimeFromUnix(s.tv_sec, s.tv_nsec); };
  creationKnown = (sx.stx_mask & STATX_BTIME) != 0;
  if (creationKnown) creation = convert(sx.stx_btime);
  lastAccess = convert(sx.stx_atime);
  lastWrite = convert(sx.stx_mtime);
  return kErrorSuccess;
}

Win32Error system::writeFileTimes(File::NativeHandle handle, const FileTime*, const FileTime* lastAccess,
                                  const FileTime* lastWrite) {
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess) times[0] = toTimespec(*lastAccess);
  if (lastWrite) times[1] = toTimespec(*lastWrite);
  if (::futimens(static_cast<int>(handle), times) != 0) return errorFromErrno(errno);
  return kErrorSuccess;
}

}  // namespace platform
