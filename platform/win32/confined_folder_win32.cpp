// ConfinedFolder on Windows: the tree is walked level by level from the root's
// resolved path. Each folder is created with CreateDirectoryW (which never
// follows a reparse point) and then opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS): a reparse point
// (symbolic link, junction, mount point) or a file where a folder belongs is
// refused. Every level stays open without delete sharing while it is in use,
// so none of them can be renamed, removed or swapped for a link meanwhile.

#include <atomic>
#include <cstdio>
#include <cstring>

#include "windows_support.h"
#include "system.h"
#include "platform/confined_folder.h"
#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "wide_text.h"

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

// An element that the system would not take literally: ":" names a stream of
// a file, a trailing dot or blank is dropped (so ".. " would climb), device
// names reach devices, and the rest are not allowed in names at all.
Win32Error checkElement(const std::string& element) {
  if (element == "..") return kErrorBadPathname;
  if (element.back() == '.' || element.back() == ' ' || isReservedDeviceName(element))
    return kErrorInvalidName;
  for (unsigned char c : element) {
    if (c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) return kErrorInvalidName;
  }
  return kErrorSuccess;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() || isPathSeparator(folder.back()) ? folder + name : folder + '\\' + name;
}

// The relative path with its empty and "." elements dropped: the root's
// resolved path ("\\?\C:\...") takes every element literally.
std::string cleanRelative(const std::string& relative) {
  std::string clean;
  std::string::size_type start = 0;
  while (start < relative.size()) {
    std::string::size_type end = start;
    while (end < relative.size() && !isPathSeparator(relative[end])) ++end;
    const std::string element = relative.substr(start, end - start);
    start = end + 1;
    if (element.empty() || element == ".") continue;
    clean = clean.empty() ? element : clean + '\\' + element;
  }
  return clean;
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

ConfinedFolder::~ConfinedFolder() { close(); }

void ConfinedFolder::close() {
  for (File::NativeHandle level : entered_) CloseHandle(native(level));
  entered_.clear();
  if (root_ != File::kNoHandle) CloseHandle(native(root_));
  root_ = File::kNoHandle;
  currentPath_.clear();
  rootPath_.clear();
}

Win32Error ConfinedFolder::open(const std::string& root, FileLinks links) {
  close();
  if (root.empty()) return kErrorPathNotFound;
  const bool follow = links == FileLinks::follow;
  const std::wstring wide = widen(root);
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
  if (!resolvedPath(folder.get(), rootPath_)) {
    if (Win32Error e = fullPathName(root, rootPath_)) return e;
  }
  root_ = reinterpret_cast<File::NativeHandle>(folder.release());
  return kErrorSuccess;
}

Win32Error ConfinedFolder::makeFolders(const std::string& relative) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (relative == currentPath_) return kErrorSuccess;
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return injected;
  for (File::NativeHandle level : entered_) CloseHandle(native(level));
  entered_.clear();
  currentPath_.clear();
  const std::string clean = cleanRelative(relative);
  std::string path = rootPath_;
  Win32Error result = kErrorSuccess;
  std::string::size_type start = 0;
  while (result == kErrorSuccess && start < clean.size()) {
    std::string::size_type end = clean.find('\\', start);
    if (end == std::string::npos) end = clean.size();
    const std::string element = clean.substr(start, end - start);
    start = end + 1;
    result = checkElement(element);
    if (result != kErrorSuccess) break;
    path = joined(path, element);
    const std::wstring wide = widen(path);
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      result = systemError();
      break;
    }
    const HANDLE level = openLevel(wide, false);
    if (level == INVALID_HANDLE_VALUE) {
      result = systemError();
      break;
    }
    entered_.push_back(reinterpret_cast<File::NativeHandle>(level));
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(level, &info)) {
      result = systemError();
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
               !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(wide)) {
      result = kErrorCantResolveFilename;  // a link, or a file where a folder should be
    }
  }
  if (result != kErrorSuccess) {
    for (File::NativeHandle level : entered_) CloseHandle(native(level));
    entered_.clear();
    return result;
  }
  currentPath_ = relative;
  return kErrorSuccess;
}

Win32Error ConfinedFolder::createTemporary(const std::string& baseName, File& file, std::string& temporary,
                                           bool) {
  file.close();
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error bad = checkElement(baseName)) return bad;
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  static std::atomic<unsigned> counter{0};
  const std::string folder = joined(rootPath_, cleanRelative(currentPath_));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%lu.%u.part", static_cast<unsigned long>(GetCurrentProcessId()),
                  counter++);
    // Kept short enough for the folder's name limit whatever the base name.
    temporary = "." + baseName.substr(0, 200) + suffix;
    // CREATE_NEW never opens what already holds the name, a reparse point included.
    const HANDLE created = CreateFileW(widen(joined(folder, temporary)).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
      const Win32Error e = systemError();
      if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
      return e;
    }
    file = NativeFile::adopt(reinterpret_cast<File::NativeHandle>(created));
    return kErrorSuccess;
  }
  return kErrorFileExists;
}

Win32Error ConfinedFolder::replaceFile(const std::string& temporary, const std::string& baseName) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error bad = checkElement(baseName)) return bad;
  if (Win32Error injected = injectedFault(FaultOperation::renameFile)) return injected;
  const std::string folder = joined(rootPath_, cleanRelative(currentPath_));
  const std::wstring target = widen(joined(folder, baseName));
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
  if (!MoveFileExW(widen(joined(folder, temporary)).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return systemError();
  }
  return kErrorSuccess;
}

Win32Error ConfinedFolder::removeFile(const std::string& name) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) return injected;
  if (!DeleteFileW(widen(joined(joined(rootPath_, cleanRelative(currentPath_)), name)).c_str())) {
    return systemError();
  }
  return kErrorSuccess;
}

}  // namespace platform
