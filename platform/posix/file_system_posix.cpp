// File-system primitives on POSIX: stat(2), mkdir(2), unlink(2), rename(2), and full
// path names resolved textually on the current folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "posix_support.h"
#include "platform/file_system.h"
#include "system.h"

namespace platform {
namespace {

bool isSameFile(const struct stat& st, const FileIdentity& identity, std::uint64_t size) {
  return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == identity.volume &&
         static_cast<std::uint64_t>(st.st_ino) == identity.index &&
         static_cast<std::uint64_t>(st.st_size) == size;
}

// Gives `from` the name `to` unless `to` exists by now.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a new link cannot replace either.
  return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

}  // namespace

Win32Error system::pathAttributes(const std::string& path, bool& directory, bool& readOnly) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errorFromErrnoForPath(errno, path);
  directory = S_ISDIR(st.st_mode);
  readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return kErrorSuccess;
}

bool system::pathExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

Win32Error system::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) return errorFromErrnoForPath(errno, path);
  return kErrorSuccess;
}

Win32Error system::moveFileReplacing(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int err = errno;
    return err == EISDIR || err == ENOTEMPTY ? kErrorAccessDenied : errorFromErrnoForPath(err, to);
  }
  return kErrorSuccess;
}

Win32Error system::deleteFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kErrorAccessDenied;
  if (::unlink(path.c_str()) != 0) return errorFromErrnoForPath(errno, path);
  return kErrorSuccess;
}

// While `opened` stays open (the caller closes it afterwards) its file keeps its
// identity to itself.
Win32Error system::deleteFileIfSame(const std::string& path, File&, const FileIdentity& identity,
                                    std::uint64_t size) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errorFromErrnoForPath(errno, path);
  if (!isSameFile(st, identity, size)) return kErrorFileExists;
  // The name could change hands between a look and an unlink: what holds it is
  // moved aside in one step first, and only the file expected is removed.
  static std::atomic<unsigned> counter{0};
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string aside = folder + "." + base.substr(0, 200) + "." + std::to_string(::getpid()) + "." +
                            std::to_string(counter++) + ".del";
  if (::rename(path.c_str(), aside.c_str()) != 0) return errorFromErrnoForPath(errno, path);
  if (::lstat(aside.c_str(), &st) == 0 && isSameFile(st, identity, size)) {
    if (::unlink(aside.c_str()) == 0) return kErrorSuccess;
    const int err = errno;
    renameWithoutReplacing(aside, path);
    return errorFromErrno(err);
  }
  // Another file took the name meanwhile: it goes back, never over a newer one.
  renameWithoutReplacing(aside, path);
  return kErrorFileExists;
}

Win32Error system::fullPathName(const std::string& path, std::string& fullPath) {
  std::string joined;
  if (path[0] == '/') {
    joined = path;
  } else {
    std::vector<char> cwd(4096);
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
      if (errno != ERANGE) return errorFromErrno(errno);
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
  return kErrorSuccess;
}

}  // namespace platform
