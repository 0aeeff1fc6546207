// ConfinedFolder: what every system shares. The handle checks and injected faults, the
// walk of a relative path element by element ("." and empty elements skipped, ".."
// refused), and the temporary names ".NAME.PID.N.part"; each system enters folders and
// creates, renames and removes names in its own way.
#include "platform/confined_folder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

void closeFolders(std::vector<File::NativeHandle>& folders) {
  for (File::NativeHandle folder : folders) system::closeFolder(folder);
  folders.clear();
}

// Calls `make` with the path and name of a new temporary name for `baseName` in the
// folder at `folderPath` until it finds one not taken; `temporary` receives the name
// made, or an empty text on failure.
Win32Error withTemporaryName(const std::string& folderPath, const std::string& baseName, std::string& temporary,
                             const std::function<Win32Error(const std::string&, const std::string&)>& make) {
  static std::atomic<unsigned> counter{0};
  const unsigned long pid = currentProcessId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%lu.%u.part", pid, counter++);
    // Kept short enough for the folder's name limit whatever the base name.
    const std::string name = "." + baseName.substr(0, 200) + suffix;
    const Win32Error e = make(joinPath(folderPath, name), name);
    if (e == kErrorSuccess) temporary = name;
    if (e != kErrorFileExists) return e;
  }
  return kErrorFileExists;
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
  currentElements_.clear();
  currentFolderPath_.clear();
  rootPath_.clear();
  swept_.clear();
}

Win32Error ConfinedFolder::open(const std::string& root, FileLinks links) {
  close();
  const Win32Error e = system::openConfinedRoot(root, links, root_, rootPath_);
  currentFolderPath_ = rootPath_;
  return e;
}

Win32Error ConfinedFolder::makeFolders(const std::string& relative) {
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (relative == currentPath_) return kErrorSuccess;
  if (Win32Error injected = injectedFault(FaultOperation::createDirectory)) return injected;
  const std::vector<std::string> elements = pathElements(relative);
  // The folders the two paths share stay entered where every level of the way is held;
  // the rest of the way is walked from there.
  std::size_t kept = 0;
  if (entered_.size() == currentElements_.size()) {
    while (kept < elements.size() && kept < currentElements_.size() && elements[kept] == currentElements_[kept]) {
      ++kept;
    }
  }
  while (entered_.size() > kept) {
    system::closeFolder(entered_.back());
    entered_.pop_back();
  }
  currentElements_.resize(kept);
  currentPath_.clear();
  std::string path = rootPath_;
  for (std::size_t i = 0; i < kept; ++i) path = joinPath(path, elements[i]);
  // Element by element, so that those before a refused one exist, as they would when
  // walked by hand.
  for (std::size_t i = kept; i < elements.size(); ++i) {
    const std::string& element = elements[i];
    Win32Error result = element == ".." ? kErrorBadPathname : system::checkConfinedName(element);
    bool created = false;
    if (result == kErrorSuccess) {
      path = joinPath(path, element);
      result = system::enterConfinedFolder(root_, path, element, entered_, created);
    }
    if (result != kErrorSuccess) {
      closeFolders(entered_);
      currentElements_.clear();
      currentFolderPath_ = rootPath_;
      return result;
    }
    currentElements_.push_back(element);
    // A folder this walk made holds nothing to sweep.
    if (created) swept_.insert(path);
  }
  currentPath_ = relative;
  currentFolderPath_ = path;
  return kErrorSuccess;
}

File::NativeHandle ConfinedFolder::folder() const noexcept { return entered_.empty() ? root_ : entered_.back(); }

const std::string& ConfinedFolder::folderPath() const { return currentFolderPath_; }

Win32Error ConfinedFolder::createTemporary(const std::string& baseName, File& file, std::string& temporary,
                                           bool executable) {
  file.close();
  temporary.clear();
  if (root_ == File::kNoHandle) return kErrorInvalidHandle;
  if (Win32Error bad = system::checkConfinedName(baseName)) return bad;
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  if (swept_.insert(currentFolderPath_).second) system::removeStrandedTemporaries(folder());
  File::NativeHandle created = File::kNoHandle;
  if (unnamedFiles_) {
    const Win32Error e = system::createUnnamedFile(folder(), executable, created);
    if (e == kErrorSuccess) {
      file = NativeFile::adopt(created);
      return kErrorSuccess;
    }
    if (e != kErrorNotSupported) return e;
    unnamedFiles_ = false;
  }
  const Win32Error e =
      withTemporaryName(folderPath(), baseName, temporary, [&](const std::string& path, const std::string& name) {
        return system::createConfinedTemporary(folder(), path, name, executable, created);
      });
  if (e == kErrorSuccess) file = NativeFile::adopt(created);
  return e;
}

Win32Error ConfinedFolder::commitFile(File& file, const std::string& temporary, const std::string& baseName) {
  Win32Error e = root_ == File::kNoHandle ? kErrorInvalidHandle : system::checkConfinedName(baseName);
  if (e == kErrorSuccess) e = injectedFault(FaultOperation::renameFile);
  if (e != kErrorSuccess) {
    discardFile(file, temporary);
    return e;
  }
  const std::string path = folderPath();
  std::string named = temporary;
  if (named.empty()) {
    // A name nothing holds is taken at once; closing the file is then its last step,
    // and a failure there takes the name away again.
    e = system::nameUnnamedFile(folder(), NativeFile::handle(file), joinPath(path, baseName), baseName);
    if (e == kErrorSuccess) {
      e = file.close();
      if (e != kErrorSuccess) system::removeConfinedFile(folder(), joinPath(path, baseName), baseName);
      return e;
    }
    // A name already held is replaced the way a named temporary replaces it.
    if (e == kErrorFileExists) {
      e = withTemporaryName(path, baseName, named, [&](const std::string& temporaryPath, const std::string& name) {
        return system::nameUnnamedFile(folder(), NativeFile::handle(file), temporaryPath, name);
      });
    }
    if (e != kErrorSuccess) {
      file.close();
      return e;
    }
  }
  e = file.close();
  if (e == kErrorSuccess) {
    e = system::replaceConfinedFile(folder(), joinPath(path, named), joinPath(path, baseName), named, baseName);
  }
  if (e != kErrorSuccess) system::removeConfinedFile(folder(), joinPath(path, named), named);
  return e;
}

void ConfinedFolder::discardFile(File& file, const std::string& temporary) {
  file.close();
  if (temporary.empty() || root_ == File::kNoHandle) return;
  if (injectedFault(FaultOperation::deleteFile)) return;
  system::removeConfinedFile(folder(), joinPath(folderPath(), temporary), temporary);
}

}  // namespace platform
