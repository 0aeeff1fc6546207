// File's primitives on Windows: CreateFileW with the system's own sharing modes and dispositions,
// so sharing violations and every error number are the system's.

#include <utility>

#include "windows_support.h"
#include "platform/file.h"
#include "system.h"

namespace platform {
namespace {

// The handle travels as an integer and carries the system HANDLE unchanged.
HANDLE native(File::NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD desiredAccess(FileAccess access) {
  switch (access) {
    case FileAccess::read: return GENERIC_READ;
    case FileAccess::write: return GENERIC_WRITE;
    case FileAccess::readWrite: return GENERIC_READ | GENERIC_WRITE;
  }
  // An out-of-range enum value falls back to read access.
  return GENERIC_READ;
}

DWORD shareMode(FileShare share) {
  switch (share) {
    case FileShare::none: return 0;
    case FileShare::read: return FILE_SHARE_READ;
    case FileShare::readWrite:
    // readWriteUnlocked maps exactly like readWrite. FILE_SHARE_DELETE is never granted, so no one
    // else can delete or rename the file while it is open.
    case FileShare::readWriteUnlocked: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return 0;
}

DWORD creation(FileDisposition disposition) {
  switch (disposition) {
    case FileDisposition::createNew: return CREATE_NEW;
    // createAlways and createOrTruncate both map to CREATE_ALWAYS.
    case FileDisposition::createAlways: return CREATE_ALWAYS;
    case FileDisposition::openExisting: return OPEN_EXISTING;
    case FileDisposition::openAlways: return OPEN_ALWAYS;
    case FileDisposition::truncateExisting: return TRUNCATE_EXISTING;
    case FileDisposition::createOrTruncate: return CREATE_ALWAYS;  // empties an existing file in place
  }
  return OPEN_EXISTING;
}

// The current position, to be put back after a positioned read or write: on a synchronous
// handle those move it.
class KeptPosition {
 public:
  // Moving zero bytes from the current position reads the position. If that fails, kept_ stays
  // false and the destructor restores nothing.
  explicit KeptPosition(HANDLE file) : file_(file) {
    LARGE_INTEGER zero{};
    kept_ = SetFilePointerEx(file_, zero, &position_, FILE_CURRENT) != 0;
  }
  ~KeptPosition() {
    if (kept_) SetFilePointerEx(file_, position_, nullptr, FILE_BEGIN);
  }
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;

 private:
  HANDLE file_;
  LARGE_INTEGER position_{};
  bool kept_ = false;
};

// On a synchronous handle this OVERLAPPED only carries the offset to read or write at, split into
// 32-bit halves.
OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// 1 << 30 bytes fits a DWORD count. A 3 GiB write therefore goes out as three pieces of 1 GiB
// each.
constexpr std::size_t kLargestPiece = 1u << 30;  // one ReadFile or WriteFile moves at most this

}  // namespace

Win32Error system::openFile(const std::string& path, FileAccess access, FileShare share,
                            FileDisposition disposition, FileLinks links, NewFileWriters /*writers*/,
                            File::NativeHandle& handle) {
  DWORD access_ = desiredAccess(access);
  // TRUNCATE_EXISTING fails without GENERIC_WRITE, so write access is added even when only reading
  // was asked for.
  if (disposition == FileDisposition::truncateExisting) access_ |= GENERIC_WRITE;
  // For noFollow a reparse point is opened as itself rather than its target. The writers choice
  // has no effect here.
  const DWORD flags =
      FILE_ATTRIBUTE_NORMAL | (links == FileLinks::noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const HANDLE file = CreateFileW(widen(path).c_str(), access_, shareMode(share), nullptr,
                                  creation(disposition), flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return systemError();
  handle = reinterpret_cast<File::NativeHandle>(file);
  return kErrorSuccess;
}

// The model is not used here. The new file is exclusive, and an existing name fails.
Win32Error system::createNewFile(const std::string& path, const File::NativeHandle* /*model*/,
                                 File::NativeHandle& handle) {
  return openFile(path, FileAccess::readWrite, FileShare::none, FileDisposition::createNew, FileLinks::follow,
                  NewFileWriters::anyoneTheUmaskAllows, handle);
}

Win32Error system::readFile(File::NativeHandle handle, void* buffer, std::size_t size,
                            std::size_t& bytesRead) {
  DWORD n = 0;
  // One call moves at most one piece, so bytesRead can be smaller than size and the caller must
  // loop.
  if (!ReadFile(native(handle), buffer, static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece), &n,
                nullptr)) {
    const Win32Error e = systemError();
    // End of file and a closed pipe both end the read: success with the bytes got, possibly 0.
    if (e != ERROR_HANDLE_EOF && e != ERROR_BROKEN_PIPE) return e;
  }
  bytesRead = n;
  return kErrorSuccess;
}

Win32Error system::writeFile(File::NativeHandle handle, const void* buffer, std::size_t size,
                             std::size_t& bytesWritten) {
  const char* p = static_cast<const char*>(buffer);
  // bytesWritten is both input and output. The loop starts from its value, so the caller passes 0
  // for a fresh write. On an error it holds the bytes already written.
  while (bytesWritten < size) {
    const std::size_t piece = size - bytesWritten < kLargestPiece ? size - bytesWritten : kLargestPiece;
    DWORD n = 0;
    if (!WriteFile(native(handle), p + bytesWritten, static_cast<DWORD>(piece), &n, nullptr)) {
      return systemError();
    }
    // A successful write of zero bytes is taken as a full disk; it also keeps the loop from
    // spinning.
    if (n == 0) return kErrorDiskFull;
    bytesWritten += n;
  }
  return kErrorSuccess;
}

Win32Error system::readFileAt(File::NativeHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                              std::size_t& bytesRead) {
  // Restores the position on every return, error paths included.
  KeptPosition kept(native(handle));
  OVERLAPPED where = at(offset);
  DWORD n = 0;
  if (!ReadFile(native(handle), buffer, static_cast<DWORD>(size < kLargestPiece ? size : kLargestPiece), &n,
                &where)) {
    const Win32Error e = systemError();
    // Reading at or past the end is a success with 0 bytes.
    if (e != ERROR_HANDLE_EOF) return e;
  }
  bytesRead = n;
  return kErrorSuccess;
}

Win32Error system::writeFileAt(File::NativeHandle handle, std::uint64_t offset, const void* buffer,
                               std::size_t size) {
  KeptPosition kept(native(handle));
  const char* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t piece = size - done < kLargestPiece ? size - done : kLargestPiece;
    // Unlike readFileAt, this loops until everything is written, and each piece's offset advances
    // by what is already done.
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    if (!WriteFile(native(handle), p + done, static_cast<DWORD>(piece), &n, &where)) return systemError();
    if (n == 0) return kErrorDiskFull;
    done += n;
  }
  return kErrorSuccess;
}

// Left to NTFS's own allocation: the allocation size that would set room
// aside also cuts a file short when set below its length, and Wine cannot
// show whether NTFS gains from it.
Win32Error system::reserveFileSpace(File::NativeHandle, std::uint64_t, std::uint64_t) {
  // Nothing is reserved; callers get kErrorNotSupported.
  return kErrorNotSupported;
}

bool system::isRegularFile(File::NativeHandle handle) {
  // Pipes, consoles and character devices are not regular files.
  if (GetFileType(native(handle)) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(native(handle), &info) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

Win32Error system::seekFile(File::NativeHandle handle, std::int64_t offset, SeekOrigin origin,
                            std::uint64_t& position) {
  // Any origin other than begin or current means FILE_END.
  const DWORD method = origin == SeekOrigin::begin     ? FILE_BEGIN
                       : origin == SeekOrigin::current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER reached;
  if (!SetFilePointerEx(native(handle), distance, &reached, method)) return systemError();
  position = static_cast<std::uint64_t>(reached.QuadPart);
  return kErrorSuccess;
}

Win32Error system::fileSize(File::NativeHandle handle, std::uint64_t& bytes) {
  LARGE_INTEGER length;
  if (!GetFileSizeEx(native(handle), &length)) return systemError();
  bytes = static_cast<std::uint64_t>(length.QuadPart);
  return kErrorSuccess;
}

Win32Error system::fileIdentity(File::NativeHandle handle, FileIdentity& id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(native(handle), &info)) return systemError();
  id.volume = info.dwVolumeSerialNumber;
  // The same volume-and-index pair that deleteFileIfSame compares against.
  id.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return kErrorSuccess;
}

Win32Error system::closeFile(File::NativeHandle handle) {
  if (!CloseHandle(native(handle))) return systemError();
  return kErrorSuccess;
}

}  // namespace platform
