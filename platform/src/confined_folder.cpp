// ConfinedFolder: what every system shares. The handle checks and injected faults, the
// walk of a relative path element by element ("." and empty elements skipped, ".."
// refused), and the temporary names ".NAME.PID.N.part"; each system enters folders and
// creates, renames and removes names in its own way.
#include "platform/confined_folder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "platform/process_id.h"
#include "platform/text.h"
#include "system.h"

namespace platform {
namespace {

// `name` below `folder`, with one separator between them.
std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() || isPathSeparator(folder.back()) ? folder + name : folder + kPathSeparator + name;
}

// The elements of a relative path, its empty and "." elements dropped.
std::vector<std::string> pathElements(const std::string& relative) {
  std::vector<std::string> elements;
  std::string::size_type start = 0;
  while (start < relative.size()) {
    std::string::size_type end = start;
    while (end < relative.size() && !isPathSeparator(relative[end])) ++end;
    std::string element = relative.substr(start, end - start);
    start = end + 1;
    if (!element.empty() && element != ".") elements.push_back(std::move(element));
  }
  return elements;
}

// The relative path with its empty and "." elements dropped and this platform's separator
// between the rest.
std::string cleanRelative(const std::string& relative) {
  std::string clean;
  for (const std::string& element : pathElements(relative))
    clean = clean.empty() ? element : clean + kPathSeparator + element;
  return clean;
}

void closeFolders(std::vector<File::NativeHandle>& folders) {
  for (File::NativeHandle folder : folders) system::closeFolder(folder);
  folders.clear();
}

}  // namespace

bool temporaryNameProcess(const std::string& text, long& pid) {
  const char* name = text.c_str();
  const std::size_t length = text.size();
  constexpr std::size_t kTail = 5;  // ".part"
  if (length < 1 + kTail || name[0] != '.' || std::strcmp(name + length - kTail, ".part") != 0) return false;
  // Back over ".N" and ".PID", both digits only.
  const char* end = name + length - kTail;
  const char* p = end;
  while (p > name && p[-1] >= '0' && p[-1] <= '9') --p;
  if (p == end || p - 1 <= name || p[-1] != '.') return false;
  const char* pidEnd = p - 1;
  p = pidEnd;
  while (p > name && p[-1] >= '0' && p[-1] <= '9') --p;
  if (p == pidEnd || p - 1 <= name || p[-1] != '.' || pidEnd - p > 9) return false;
  pid = std::strtol(p, nullptr, 10);
  return true;
}

ConfinedFolder::~ConfinedFolder() { close(); }

void ConfinedFolder::close() {
  closeFolders(entered_);
  if (root_ != File::kNoHandle) system::closeFolder(root_);
  root_ = File::kNoHandle;
  currentPath_.clear();
  rootPath_.clear();
  swept_ = false;
}

Win32Error ConfinedFolder::open(const std::string& root, FileLinks links) {
  close();
  return system::openConfinedRoot(root, links, root_, rootPath_);
}

Win32Error ConfinedFolder::makeFolders(const std::string& relative) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (relative == currentPath_) return kErrorSuccess;
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return injected;
  closeFolders(entered_);
  currentPath_.clear();
  swept_ = false;
  // Element by element, so that those before a refused one exist, as they would when
  // walked by hand.
  std::string path = rootPath_;
  for (const std::string& element : pathElements(relative)) {
    Win32Error result = element == ".." ? kErrorBadPathname : system::checkConfinedName(element);
    if (result == kErrorSuccess) {
      path = joinPath(path, element);
      result = system::enterConfinedFolder(root_, path, element, entered_);
    }
    if (result != kErrorSuccess) {
      closeFolders(entered_);
      return result;
    }
  }
  currentPath_ = relative;
  return kErrorSuccess;
}

Win32Error ConfinedFolder::createTemporary(const std::string& baseName, File& file, std::string& temporary,
                                           bool executable) {
  file.close();
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error bad = system::checkConfinedName(baseName)) return bad;
  const File::NativeHandle folder = entered_.empty() ? root_ : entered_.back();
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  if (!swept_) {
    system::removeStrandedTemporaries(folder);
    swept_ = true;
  }
  const std::string folderPath = joinPath(rootPath_, cleanRelative(currentPath_));
  static std::atomic<unsigned> counter{0};
  const unsigned long pid = currentProcessId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%lu.%u.part", pid, counter++);
    // Kept short enough for the folder's name limit whatever the base name.
    temporary = "." + baseName.substr(0, 200) + suffix;
    File::NativeHandle created = File::kNoHandle;
    const Win32Error e =
        system::createConfinedTemporary(folder, joinPath(folderPath, temporary), temporary, executable, created);
    if (e == kErrorFileExists) continue;
    if (e != kErrorSuccess) return e;
    file = NativeFile::adopt(created);
    return kErrorSuccess;
  }
  return kErrorFileExists;
}

Win32Error ConfinedFolder::replaceFile(const std::string& temporary, const std::string& baseName) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error bad = system::checkConfinedName(baseName)) return bad;
  const File::NativeHandle folder = entered_.empty() ? root_ : entered_.back();
  if (Win32Error injected = injectedFault(FaultOperation::renameFile)) return injected;
  const std::string folderPath = joinPath(rootPath_, cleanRelative(currentPath_));
  return system::replaceConfinedFile(folder, joinPath(folderPath, temporary), joinPath(folderPath, baseName),
                                     temporary, baseName);
}

Win32Error ConfinedFolder::removeFile(const std::string& name) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  const File::NativeHandle folder = entered_.empty() ? root_ : entered_.back();
  if (Win32Error injected = injectedFault(FaultOperation::deleteFile)) return injected;
  return system::removeConfinedFile(folder, joinPath(joinPath(rootPath_, cleanRelative(currentPath_)), name),
                                    name);
}

}  // namespace platform
