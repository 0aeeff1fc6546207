// Paths, attributes, folders and deletion: the injected faults and the argument checks
// every system shares, each around one primitive.
#include "platform/file_system.h"

#include "platform/fault_injection.h"
#include "system.h"

namespace platform {

// The path is asked for as attribute bits: a folder, a read-only path or both set their bits, and
// a path with neither gets kFileAttributeNormal alone, so the result is never zero. `attributes`
// is left untouched on any failure.
Win32Error fileAttributes(const std::string& path, std::uint32_t& attributes) {
  if (path.empty()) return kErrorPathNotFound;
  bool directory = false;
  bool readOnly = false;
  if (Win32Error e = system::pathAttributes(path, directory, readOnly)) return e;
  std::uint32_t a = 0;
  if (directory) a |= kFileAttributeDirectory;
  if (readOnly) a |= kFileAttributeReadOnly;
  attributes = a ? a : kFileAttributeNormal;
  return kErrorSuccess;
}

// An empty path answers false without asking the system, whose primitive is only given paths that
// are not empty.
bool pathExists(const std::string& path) { return !path.empty() && system::pathExists(path); }

Win32Error createDirectory(const std::string& path) {
  // The injected fault is checked before the argument, so an injected failure wins even over an
  // empty path; deleteFile keeps the same order.
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return injected;
  if (path.empty()) return kErrorPathNotFound;
  return system::createDirectory(path);
}

Win32Error deleteFile(const std::string& path) {
  if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) return injected;
  if (path.empty()) return kErrorPathNotFound;
  return system::deleteFile(path);
}

// The identity is read while `opened` is still open, and `opened` is closed on every path, also
// when reading the identity fails, so the caller must not use it afterwards.
Win32Error deleteFileIfSame(const std::string& path, File& opened, std::uint64_t size) {
  FileIdentity identity;
  Win32Error result = opened.identity(identity);
  if (result == kErrorSuccess) {
    if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) {
      result = injected;
    } else if (path.empty()) {
      result = kErrorPathNotFound;
    } else {
      result = system::deleteFileIfSame(path, opened, identity, size);
    }
  }
  opened.close();
  return result;
}

// No empty-path check is made here: a move's paths go to the system as they come.
Win32Error moveFileReplacing(const std::string& from, const std::string& to) {
  if (Win32Error injected = injectedFault(FaultOperation::renameFile)) return injected;
  return system::moveFileReplacing(from, to);
}

Win32Error fullPathName(const std::string& path, std::string& fullPath) {
  // An empty path gives kErrorInvalidName here, where the other calls in this file give
  // kErrorPathNotFound.
  if (path.empty()) return kErrorInvalidName;
  return system::fullPathName(path, fullPath);
}

}  // namespace platform
