// Paths, attributes, folders and deletion.
//
// Every operation returning Win32Error gives kErrorSuccess (0) or the system's
// error number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "platform/win32_error.h"

namespace platform {

// The separator this platform writes into paths (platform/text.h tells which it reads).
#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// What the system reports of an existing path.
enum FileAttributeFlags : std::uint32_t {
  kFileAttributeReadOnly = 0x01u,
  kFileAttributeDirectory = 0x10u,
  kFileAttributeNormal = 0x80u,
};

// The attributes of `path` (following links). Missing: kErrorFileNotFound or
// kErrorPathNotFound, with `attributes` untouched.
Win32Error fileAttributes(const std::string& path, std::uint32_t& attributes);

// Whether `path` exists, as _access(path, 0) tells it; a folder counts.
bool pathExists(const std::string& path);

// Creates one folder; its parent must exist. An existing name gives
// kErrorAlreadyExists. On POSIX the folder is 0755 narrowed by the umask:
// never group- or other-writable.
Win32Error createDirectory(const std::string& path);

// Deletes a file (a link itself, never its target). A folder gives kErrorAccessDenied.
Win32Error deleteFile(const std::string& path);

// Deletes the file at `path` only while that name still holds the file
// `opened` (opened from that name and read), `size` bytes long, so that
// nothing written or created at that name after it was read is lost; `opened`
// is closed on the way. Another file there, or that file grown or shrunk,
// gives kErrorFileExists and stays at its name. POSIX keeps `opened` open until
// the end (its identity cannot pass to a new file meanwhile), moves the name
// aside to a private name in its folder and checks what it moved before
// removing it, putting anything else back; Windows opens the name itself and
// deletes the file that handle holds.
Win32Error deleteFileIfSame(const std::string& path, File& opened, std::uint64_t size);

// Gives the file `from` the name `to` in one step, replacing a file or link of
// that name (a link itself, never its target). A folder at `to` gives
// kErrorAccessDenied.
Win32Error moveFileReplacing(const std::string& from, const std::string& to);

// The absolute form of `path`, with "." and ".." elements resolved textually
// against the current folder; links are not resolved and the path need not exist.
Win32Error fullPathName(const std::string& path, std::string& fullPath);

}  // namespace platform
