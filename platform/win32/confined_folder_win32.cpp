// ConfinedFolder's primitives on Windows: the tree is walked level by level from the
// root's resolved path. Each folder is created with CreateDirectoryW (which never
// follows a reparse point) and then opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS): a reparse point
// (symbolic link, junction, mount point) or a file where a folder belongs is
// refused. Every level stays open without delete sharing while it is in use,
// so none of them can be renamed, removed or swapped for a link meanwhile.

#include <cstring>

#include "windows_support.h"
#include "platform/confined_folder.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "system.h"

namespace platform {
namespace {

HANDLE native(File::NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Opens a folder (or whatever holds its name) as itself, never through a
// reparse point, held against being moved or deleted.
HANDLE openLevel(const std::wstring& path, bool follow) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
}

// Wine opens a Unix symbolic link's target even when asked for the link
// itself, and tells of the link only through the path's attributes: those
// are asked too, once the level is held.
bool isReparsePoint(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isReservedDeviceName(const std::string& element) {
  // CON, PRN, AUX, NUL, COM0-9 and LPT0-9 name devices in every folder, with
  // any extension; so do COM and LPT with a superscript digit (UTF-8 here).
  std::string stem = element.substr(0, element.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (const char* device : {"con", "prn", "aux", "nul"}) {
    if (compareAsciiNoCase(stem, device) == 0) return true;
  }
  if (stem.size() < 4 || (compareAsciiNoCase(stem.substr(0, 3), "com") != 0 &&
                          compareAsciiNoCase(stem.substr(0, 3), "lpt") != 0)) {
    return false;
  }
  const std::string digit = stem.substr(3);
  return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// The path of the root as the system resolved it, from its open handle.
bool resolvedPath(HANDLE folder, std::string& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(folder, &buffer[0], static_cast<DWORD>(buffer.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return false;
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  path = narrow(buffer);
  return true;
}

}  // namespace

Win32Error system::openConfinedRoot(const std::string& path, FileLinks links, File::NativeHandle& root,
                                    std::string& rootPath) {
  if (path.empty()) return kErrorPathNotFound;
  const bool follow = links == FileLinks::follow;
  const std::wstring wide = widen(path);
  ScopedHandle folder(openLevel(wide, follow));
  if (!folder.valid()) return systemError();
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(folder.get(), &info)) return systemError();
  if (!follow && ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                  !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(wide))) {
    return kErrorCantResolveFilename;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return kErrorDirectory;
  // Paths below are built on what the root resolved to, so a link that the
  // caller named is followed once, now, and never again.
  if (!resolvedPath(folder.get(), rootPath)) {
    if (Win32Error e = fullPathName(path, rootPath)) return e;
  }
  root = reinterpret_cast<File::NativeHandle>(folder.release());
  return kErrorSuccess;
}

void system::closeFolder(File::NativeHandle folder) noexcept { CloseHandle(native(folder)); }

// An element that the system would not take literally: ":" names a stream of
// a file, a trailing dot or blank is dropped (so ".. " would climb), device
// names reach devices, and the rest are not allowed in names at all.
Win32Error system::checkConfinedName(const std::string& name) {
  if (name == "..") return kErrorBadPathname;
  if (name.back() == '.' || name.back() == ' ' || isReservedDeviceName(name)) return kErrorInvalidName;
  for (unsigned char c : name) {
    if (c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) return kErrorInvalidName;
  }
  return kErrorSuccess;
}

Win32Error system::enterConfinedFolder(File::NativeHandle, const std::string& path, const std::string&,
                                       std::vector<File::NativeHandle>& entered, bool& created) {
  const std::wstring wide = widen(path);
  created = CreateDirectoryW(wide.c_str(), nullptr) != 0;
  if (!created && GetLastError() != ERROR_ALREADY_EXISTS) return systemError();
  const HANDLE level = openLevel(wide, false);
  if (level == INVALID_HANDLE_VALUE) return systemError();
  entered.push_back(reinterpret_cast<File::NativeHandle>(level));
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(level, &info)) return systemError();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(wide)) {
    return kErrorCantResolveFilename;  // a link, or a file where a folder should be
  }
  return kErrorSuccess;
}

// Windows leaves ended runs' temporaries where they are, as it always has.
void system::removeStrandedTemporaries(File::NativeHandle) {}

Win32Error system::createConfinedTemporary(File::NativeHandle, const std::string& path, const std::string&, bool,
                                           File::NativeHandle& handle) {
  // CREATE_NEW never opens what already holds the name, a reparse point included.
  const HANDLE created =
      CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) {
    const Win32Error e = systemError();
    return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? kErrorFileExists : e;
  }
  handle = reinterpret_cast<File::NativeHandle>(created);
  return kErrorSuccess;
}

// Windows makes no file without a name: files are made under temporary names.
Win32Error system::createUnnamedFile(File::NativeHandle, bool, File::NativeHandle&) { return kErrorNotSupported; }

Win32Error system::nameUnnamedFile(File::NativeHandle, File::NativeHandle, const std::string&,
                                   const std::string&) {
  return kErrorNotSupported;
}

Win32Error system::replaceConfinedFile(File::NativeHandle, const std::string& temporaryPath,
                                       const std::string& targetPath, const std::string&, const std::string&) {
  const std::wstring target = widen(targetPath);
  // What holds the name now: a folder is never replaced, and a file that
  // another holder keeps without sharing keeps its name. Asking for delete
  // access with every sharing allowed fails exactly when some holder denies it.
  const HANDLE existing = CreateFileW(
      target.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing == INVALID_HANDLE_VALUE) {
    const Win32Error e = systemError();
    if (e == ERROR_SHARING_VIOLATION) return kErrorSharingViolation;
  } else {
    BY_HANDLE_FILE_INFORMATION info;
    const bool folderThere = GetFileInformationByHandle(existing, &info) &&
                             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                             !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    CloseHandle(existing);
    if (folderThere) return kErrorAccessDenied;
  }
  if (!MoveFileExW(widen(temporaryPath).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return systemError();
  }
  return kErrorSuccess;
}

Win32Error system::removeConfinedFile(File::NativeHandle, const std::string& path, const std::string&) {
  if (!DeleteFileW(widen(path).c_str())) return systemError();
  return kErrorSuccess;
}

}  // namespace platform
