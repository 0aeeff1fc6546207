// File times on POSIX: fstat/statx to read, futimens to write, mktime for TZ.
// Linux keeps a file's birth time but offers no call to set it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "system.h"
#include "posix_support.h"
#include "platform/fault_injection.h"
#include "platform/file_times.h"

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

Win32Error localFileTimeToFileTime(FileTime local, FileTime& utc) {
  const std::int64_t localSeconds = unixSecondsFromFileTime(local);
  const std::uint64_t fraction = local.ticks % kTicksPerSecond;
  // Break the local reading down as if it were UTC, then let mktime place it in TZ.
  time_t asUtc = static_cast<time_t>(localSeconds);
  struct tm broken;
  if (!gmtime_r(&asUtc, &broken)) return kErrorInvalidParameter;
  broken.tm_isdst = -1;  // the zone's own rules decide whether daylight time applies
  errno = 0;
  time_t seconds = std::mktime(&broken);
  if (seconds == static_cast<time_t>(-1) && errno != 0) return kErrorInvalidParameter;
  utc = fileTimeFromUnix(seconds);
  utc.ticks += fraction;
  return kErrorSuccess;
}

Win32Error fileTimeToLocalTime(FileTime utc, std::tm& local) {
  const time_t seconds = static_cast<time_t>(unixSecondsFromFileTime(utc));
  if (!localtime_r(&seconds, &local)) return kErrorInvalidParameter;
  return kErrorSuccess;
}

bool creationTimeSettable() noexcept { return false; }

Win32Error getFileTimes(const File& file, FileTime* creation, FileTime* lastAccess, FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  struct statx sx;
  unsigned mask = STATX_ATIME | STATX_MTIME | (creation ? STATX_BTIME : 0u);
  if (::statx(static_cast<int>(NativeFile::handle(file)), "", AT_EMPTY_PATH, mask, &sx) != 0)
    return errorFromErrno(errno);
  if (creation && !(sx.stx_mask & STATX_BTIME)) return kErrorNotSupported;
  auto convert = [](const struct statx_timestamp& s) { return fileTimeFromUnix(s.tv_sec, s.tv_nsec); };
  if (creation) *creation = convert(sx.stx_btime);
  if (lastAccess) *lastAccess = convert(sx.stx_atime);
  if (lastWrite) *lastWrite = convert(sx.stx_mtime);
  return kErrorSuccess;
}

Win32Error setFileTimes(const File& file, const FileTime* creation, const FileTime* lastAccess,
                        const FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileTimesSet)) return injected;
  if (creation) return kErrorNotSupported;
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess) times[0] = toTimespec(*lastAccess);
  if (lastWrite) times[1] = toTimespec(*lastWrite);
  if (::futimens(static_cast<int>(NativeFile::handle(file)), times) != 0)
    return errorFromErrno(errno);
  return kErrorSuccess;
}

}  // namespace platform
