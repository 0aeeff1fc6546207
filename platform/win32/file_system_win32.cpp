// File-system primitives on Windows: the system's own calls, whose error numbers are
// already the layer's.

#include <vector>

#include "windows_support.h"
#include "platform/file_system.h"
#include "system.h"

namespace platform {

// Reads the attributes by name; on failure neither output is touched and the system's own error
// number is returned.
Win32Error system::pathAttributes(const std::string& path, bool& directory, bool& readOnly) {
  const DWORD found = GetFileAttributesW(widen(path).c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return systemError();
  directory = (found & FILE_ATTRIBUTE_DIRECTORY) != 0;
  readOnly = (found & FILE_ATTRIBUTE_READONLY) != 0;
  return kErrorSuccess;
}

// Any failure to read the attributes, a denied access included, counts as not existing.
bool system::pathExists(const std::string& path) {
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Win32Error system::deleteFileIfSame(const std::string& path, File& opened, const FileIdentity& identity,
                                    std::uint64_t size) {
  // Our own handle would deny the deletion its sharing: it goes first.
  opened.close();
  // The name is opened as itself and the file behind that handle is the one
  // checked and deleted, so no other file can take its place in between.
  const ScopedHandle byName(CreateFileW(widen(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  // A missing name or one held without delete sharing fails here, with `opened` already closed.
  if (!byName.valid()) return systemError();
  const HANDLE file = byName.get();
  BY_HANDLE_FILE_INFORMATION info;
  Win32Error result = kErrorSuccess;
  if (!GetFileInformationByHandle(file, &info)) {
    result = systemError();
  } else if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
             info.dwVolumeSerialNumber != identity.volume ||
             ((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) != identity.index ||
             ((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow) != size) {
    result = kErrorFileExists;
  } else {
    // Marks the file for deletion through this very handle; it goes away once the handle is
    // closed.
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
      result = systemError();
  }
  // `byName` closes as the function returns, so a marked file is removed only after the result is
  // settled.
  return result;
}

// Makes one level only; an existing name fails with the system's error.
Win32Error system::createDirectory(const std::string& path) {
  if (!CreateDirectoryW(widen(path).c_str(), nullptr)) return systemError();
  return kErrorSuccess;
}

// Without MOVEFILE_COPY_ALLOWED a move across volumes fails instead of being copied.
Win32Error system::moveFileReplacing(const std::string& from, const std::string& to) {
  if (!MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return systemError();
  return kErrorSuccess;
}

Win32Error system::deleteFile(const std::string& path) {
  if (!DeleteFileW(widen(path).c_str())) return systemError();
  return kErrorSuccess;
}

Win32Error system::fullPathName(const std::string& path, std::string& fullPath) {
  const std::wstring wide = widen(path);
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    // When the buffer is too small the call returns the size needed including the terminator, and
    // when it fits it returns the length without it. So `length < buffer.size()` means done. For
    // example, a 300-character path first returns 301 against 260, and then 300 against 301.
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return systemError();
    if (length < buffer.size()) {
      fullPath = narrow(std::wstring(buffer.data(), length));
      return kErrorSuccess;
    }
    buffer.resize(length);
  }
}

}  // namespace platform
