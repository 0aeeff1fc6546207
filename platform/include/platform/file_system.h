// Paths, attributes, folders and deletion.
//
// Every operation returning Win32Error gives kErrorSuccess (0) or the system's
// error number, and sets the thread's last error to the same value.
#pragma once

#include <cstdint>
#include <string>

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
// kErrorAlreadyExists.
Win32Error createDirectory(const std::string& path);

// Deletes a file (a link itself, never its target). A folder gives kErrorAccessDenied.
Win32Error deleteFile(const std::string& path);

// Gives the file `from` the name `to` in one step, replacing a file or link of
// that name (a link itself, never its target). A folder at `to` gives
// kErrorAccessDenied.
Win32Error moveFileReplacing(const std::string& from, const std::string& to);

// The absolute form of `path`, with "." and ".." elements resolved textually
// against the current folder; links are not resolved and the path need not exist.
Win32Error fullPathName(const std::string& path, std::string& fullPath);

}  // namespace platform
