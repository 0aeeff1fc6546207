// File times on Windows: GetFileTime/SetFileTime (the creation time included), and the
// system's time-zone rules for local times, with the offset in force at the converted moment.

#include "windows_support.h"
#include "system.h"
#include "platform/fault_injection.h"
#include "platform/file_times.h"

namespace platform {
namespace {

HANDLE native(const File& file) { return reinterpret_cast<HANDLE>(NativeFile::handle(file)); }

FILETIME toSystem(FileTime t) {
  FILETIME f;
  f.dwLowDateTime = static_cast<DWORD>(t.ticks);
  f.dwHighDateTime = static_cast<DWORD>(t.ticks >> 32);
  return f;
}

FileTime fromSystem(const FILETIME& f) {
  FileTime t;
  t.ticks = (std::uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime;
  return t;
}

}  // namespace

Win32Error localFileTimeToFileTime(FileTime local, FileTime& utc) {
  const std::uint64_t fraction = local.ticks % 10000000;
  const FILETIME localWhole = toSystem(FileTime{local.ticks - fraction});
  SYSTEMTIME localParts, utcParts;
  FILETIME utcWhole;
  if (!FileTimeToSystemTime(&localWhole, &localParts) ||
      !TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) ||
      !SystemTimeToFileTime(&utcParts, &utcWhole)) {
    return kErrorInvalidParameter;
  }
  utc = fromSystem(utcWhole);
  utc.ticks += fraction;
  return kErrorSuccess;
}

Win32Error fileTimeToLocalTime(FileTime utc, std::tm& local) {
  const FILETIME whole = toSystem(utc);
  SYSTEMTIME utcParts, parts;
  if (!FileTimeToSystemTime(&whole, &utcParts) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &parts)) {
    return kErrorInvalidParameter;
  }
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

bool creationTimeSettable() noexcept { return true; }

Win32Error getFileTimes(const File& file, FileTime* creation, FileTime* lastAccess, FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  FILETIME c, a, w;
  if (!GetFileTime(native(file), &c, &a, &w)) return systemError();
  if (creation) *creation = fromSystem(c);
  if (lastAccess) *lastAccess = fromSystem(a);
  if (lastWrite) *lastWrite = fromSystem(w);
  return kErrorSuccess;
}

Win32Error setFileTimes(const File& file, const FileTime* creation, const FileTime* lastAccess,
                        const FileTime* lastWrite) {
  if (!file.isOpen()) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileTimesSet)) return injected;
  FILETIME c{}, a{}, w{};
  if (creation) c = toSystem(*creation);
  if (lastAccess) a = toSystem(*lastAccess);
  if (lastWrite) w = toSystem(*lastWrite);
  if (!SetFileTime(native(file), creation ? &c : nullptr, lastAccess ? &a : nullptr,
                   lastWrite ? &w : nullptr)) {
    return systemError();
  }
  return kErrorSuccess;
}

}  // namespace platform
