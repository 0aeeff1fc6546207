// An open file, with the sharing rules and creation dispositions of the system.
//
// Sharing: a file opened with FileShare::none holds an exclusive, non-blocking
// lock for as long as it is open; opening a file that is locked elsewhere
// fails with kErrorSharingViolation (32) rather than waiting. Files opened with
// sharing hold a shared lock, so they too are refused while another holder has
// the file without sharing.
//
// Every operation returns kErrorSuccess (0) or a Win32 error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32_error.h"

namespace platform {

enum class FileAccess { read, write, readWrite };

// Who else may open the file while this handle is open. readWriteUnlocked
// shares as readWrite does where the system enforces sharing (Windows); where
// sharing is an advisory lock that anyone who may read the file can take
// (POSIX), it takes no lock, so no other holder's lock can refuse the open.
enum class FileShare { none, read, readWrite, readWriteUnlocked };

enum class FileDisposition {
  createNew,         // fails with kErrorFileExists (80) when the name exists
  createAlways,      // replaces an existing file (see File::open)
  openExisting,      // fails with kErrorFileNotFound / kErrorPathNotFound when missing
  openAlways,        // opens, creating an empty file when missing
  truncateExisting,  // opens an existing file and empties it
  createOrTruncate,  // opens the file, creating it when missing, and empties it in place
};

enum class SeekOrigin { begin, current, end };

// Who may write a file that open creates. On POSIX these are the new file's
// mode bits before the umask narrows them further: 0666 for anyoneTheUmaskAllows,
// 0644 for ownerOnly, so no umask lets others change the file. On Windows the
// new file takes the access its folder passes on, either way. An existing file
// keeps its mode.
enum class NewFileWriters { anyoneTheUmaskAllows, ownerOnly };

// Whether a symbolic link at the last component of a path is followed when an
// existing file is opened. With noFollow such a link gives
// kErrorCantResolveFilename and nothing is opened.
enum class FileLinks { follow, noFollow };

// What tells one file from another, as the system's volume serial number and
// file index do: two open files with equal identities are one file, whatever
// paths or links led to them.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.index == b.index;
  }
};

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens `path`. With createAlways an existing file is replaced by a new one:
  // its directory entry is removed and a new file is created in its place, so a
  // symbolic link at the last component is replaced, never followed. A folder at
  // `path` gives kErrorAccessDenied. With createOrTruncate an existing file
  // is kept and emptied: its mode, owner and other links stay, and a symbolic
  // link is followed; a file this process may not write fails with
  // kErrorAccessDenied and keeps its bytes. On failure `*this` stays closed.
  // Opening never waits on a FIFO or device that has no writer or data yet.
  Win32Error open(const std::string& path, FileAccess access, FileShare share, FileDisposition disposition,
                  FileLinks links = FileLinks::follow,
                  NewFileWriters writers = NewFileWriters::anyoneTheUmaskAllows);

  // Creates a new file at `path` for reading and writing, without sharing and
  // never through a link (an existing name gives kErrorFileExists). On POSIX
  // its permission bits are 0644 narrowed by the umask and, with `model`, no
  // wider than the model's; it then takes the model's group where this process
  // may give it (else the group loses its access). Both are settled before
  // anything is written. On Windows the file gets what its folder passes on.
  Win32Error createNew(const std::string& path, const File* model = nullptr);

  bool isOpen() const noexcept { return handle_ != kNoHandle; }

  // Reads up to `size` bytes; `bytesRead` is 0 at the end of the file.
  Win32Error read(void* buffer, std::size_t size, std::size_t& bytesRead);

  // Writes all `size` bytes unless an error stops it; `bytesWritten` tells how
  // many reached the file. A short write is reported with its error number.
  Win32Error write(const void* buffer, std::size_t size, std::size_t& bytesWritten);

  // Reads or writes at `offset` without moving the file position.
  Win32Error readAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& bytesRead);
  Win32Error writeAt(std::uint64_t offset, const void* buffer, std::size_t size);

  // Sets aside room on the disk for the bytes from `offset` on, without
  // changing the file's size or content, so that the writes which fill it
  // need not find it piece by piece. A hint only: kErrorNotSupported where the
  // system or its file system has no such call, and a file whose room could
  // not be set aside still takes its writes as before.
  Win32Error reserveSpace(std::uint64_t offset, std::uint64_t bytes);

  // True for an ordinary file: not a folder, device, FIFO or socket.
  bool isRegularFile() const;

  Win32Error seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition = nullptr);
  Win32Error size(std::uint64_t& bytes) const;
  Win32Error identity(FileIdentity& id) const;

  // Closes the file and releases its lock. Closing a closed file succeeds.
  Win32Error close();

  // The system's handle (a descriptor, a HANDLE), reached by the layer's own services only.
  using NativeHandle = std::intptr_t;
  static constexpr NativeHandle kNoHandle = -1;

 private:
  friend class NativeFile;
  explicit File(NativeHandle handle) noexcept : handle_(handle) {}

  NativeHandle handle_ = kNoHandle;
};

}  // namespace platform
