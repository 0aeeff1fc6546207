// Paths, attributes, folders and deletion on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "errno_error.h"
#include "platform/fault_injection.h"
#include "platform/file_system.h"

namespace platform {
namespace {}  // namespace

Win32Error fileAttributes(const std::string& path, std::uint32_t& attributes) {
  if (path.empty()) return reportError(kErrorPathNotFound);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return reportError(errorFromErrnoForPath(errno, path));
  std::uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kFileAttributeDirectory;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= kFileAttributeReadOnly;
  attributes = a ? a : kFileAttributeNormal;
  return reportError(kErrorSuccess);
}

bool pathExists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

Win32Error createDirectory(const std::string& path) {
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return reportError(injected);
  if (path.empty()) return reportError(kErrorPathNotFound);
  if (::mkdir(path.c_str(), 0777) != 0) return reportError(errorFromErrnoForPath(errno, path));
  return reportError(kErrorSuccess);
}

Win32Error moveFileReplacing(const std::string& from, const std::string& to) {
  if (Win32Error injected = injectedFault(FaultOperation::renameFile)) return reportError(injected);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int err = errno;
    return reportError(err == EISDIR || err == ENOTEMPTY ? kErrorAccessDenied
                                                         : errorFromErrnoForPath(err, to));
  }
  return reportError(kErrorSuccess);
}

Win32Error deleteFile(const std::string& path) {
  if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) return reportError(injected);
  if (path.empty()) return reportError(kErrorPathNotFound);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return reportError(kErrorAccessDenied);
  if (::unlink(path.c_str()) != 0) return reportError(errorFromErrnoForPath(errno, path));
  return reportError(kErrorSuccess);
}

Win32Error fullPathName(const std::string& path, std::string& fullPath) {
  if (path.empty()) return reportError(kErrorInvalidName);
  std::string joined;
  if (path[0] == '/') {
    joined = path;
  } else {
    std::vector<char> cwd(4096);
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
      if (errno != ERANGE) return reportError(errorFromErrno(errno));
      cwd.resize(cwd.size() * 2);
    }
    joined = cwd.data();
    joined += '/';
    joined += path;
  }
  // Resolve "." and ".." element by element; ".." at the root stays at the root.
  std::vector<std::string> parts;
  std::string::size_type pos = 0;
  while (pos <= joined.size()) {
    std::string::size_type next = joined.find('/', pos);
    if (next == std::string::npos) next = joined.size();
    std::string part = joined.substr(pos, next - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    pos = next + 1;
  }
  std::string result;
  for (const std::string& p : parts) result += '/' + p;
  if (result.empty()) result = "/";
  // A trailing separator names the same folder and is kept, as the system keeps it.
  if (joined.size() > 1 && joined.back() == '/' && result != "/") result += '/';
  fullPath = std::move(result);
  return reportError(kErrorSuccess);
}

}  // namespace platform
