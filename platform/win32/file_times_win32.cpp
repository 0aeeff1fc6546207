// File times' primitives on Windows: GetFileTime/SetFileTime (the creation time included),
// and the system's time-zone rules for local times, with the offset in force at the
// converted moment.

#include "windows_support.h"
#include "platform/file_times.h"
#include "system.h"

namespace platform {
namespace {

// The handle travels as an integer and carries the system HANDLE unchanged.
HANDLE native(File::NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Ticks are copied bit for bit into FILETIME's two halves, so FileTime counts FILETIME's
// 100-nanosecond intervals since 1601 UTC.
FILETIME toSystem(FileTime t) {
  FILETIME f;
  f.dwLowDateTime = static_cast<DWORD>(t.ticks);
  f.dwHighDateTime = static_cast<DWORD>(t.ticks >> 32);
  return f;
}

FileTime fromSystem(const FILETIME& f) {
  FileTime t;
  // High 1 and low 5 give 0x100000005.
  t.ticks = (std::uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime;
  return t;
}

}  // namespace

// A null zone means the current one, whose rules pick the offset in force on that local date.
// Passing through SYSTEMTIME keeps milliseconds and drops anything finer. A failure at any step
// gives kErrorInvalidParameter and leaves `utc` as it was.
Win32Error system::localWholeSecondsToUtc(FileTime local, FileTime& utc) {
  const FILETIME localWhole = toSystem(local);
  SYSTEMTIME localParts, utcParts;
  FILETIME utcWhole;
  if (!FileTimeToSystemTime(&localWhole, &localParts) ||
      !TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) ||
      !SystemTimeToFileTime(&utcParts, &utcWhole)) {
    return kErrorInvalidParameter;
  }
  utc = fromSystem(utcWhole);
  return kErrorSuccess;
}

Win32Error system::utcToLocalTime(FileTime utc, std::tm& local) {
  const FILETIME whole = toSystem(utc);
  SYSTEMTIME utcParts, parts;
  if (!FileTimeToSystemTime(&whole, &utcParts) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &parts)) {
    return kErrorInvalidParameter;
  }
  // Clearing first leaves tm_yday at 0. tm_isdst is -1 because SYSTEMTIME does not say whether
  // daylight time applied. The fields are rebased, for example wMonth 1 becomes tm_mon 0.
  local = std::tm{};
  local.tm_year = parts.wYear - 1900;
  local.tm_mon = parts.wMonth - 1;
  local.tm_mday = parts.wDay;
  local.tm_hour = parts.wHour;
  local.tm_min = parts.wMinute;
  local.tm_sec = parts.wSecond;
  local.tm_wday = parts.wDayOfWeek;
  local.tm_isdst = -1;
  return kErrorSuccess;
}

// Creation times can always be set here.
bool system::creationTimeSettable() noexcept { return true; }

Win32Error system::readFileTimes(File::NativeHandle handle, FileTime& creation, bool& creationKnown,
                                 FileTime& lastAccess, FileTime& lastWrite) {
  FILETIME c, a, w;
  if (!GetFileTime(native(handle), &c, &a, &w)) return systemError();
  creation = fromSystem(c);
  // GetFileTime always yields a creation time, so it is always known.
  creationKnown = true;
  lastAccess = fromSystem(a);
  lastWrite = fromSystem(w);
  return kErrorSuccess;
}

Win32Error system::writeFileTimes(File::NativeHandle handle, const FileTime* creation,
                                  const FileTime* lastAccess, const FileTime* lastWrite) {
  FILETIME c{}, a{}, w{};
  if (creation) c = toSystem(*creation);
  if (lastAccess) a = toSystem(*lastAccess);
  if (lastWrite) w = toSystem(*lastWrite);
  // A null pointer leaves that time as it is on the file.
  if (!SetFileTime(native(handle), creation ? &c : nullptr, lastAccess ? &a : nullptr,
                   lastWrite ? &w : nullptr)) {
    return systemError();
  }
  return kErrorSuccess;
}

}  // namespace platform
