// File: what every system shares. Ownership moves with the handle and the last owner
// closes it; each operation checks the handle and its injected fault here, once, and
// leaves the rest to the system's primitive.
#include "platform/file.h"

#include <utility>

#include "platform/fault_injection.h"
#include "system.h"

namespace platform {

File::~File() { close(); }

// The source is left holding kNoHandle, so its destructor closes nothing.
File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

File& File::operator=(File&& other) noexcept {
  // Without this check a self-move would close the handle and then take it back as kNoHandle.
  if (this != &other) {
    // The handle held before is closed first; its close error is dropped.
    close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

Win32Error File::open(const std::string& path, FileAccess access, FileShare share,
                      FileDisposition disposition, FileLinks links, NewFileWriters writers) {
  // Any handle held before is closed even when the injected fault or the empty path then fails, so
  // a failed open leaves the File closed.
  close();
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  // An empty path is answered here without asking the system.
  if (path.empty()) return kErrorPathNotFound;
  return system::openFile(path, access, share, disposition, links, writers, handle_);
}

Win32Error File::createNew(const std::string& path, const File* model) {
  close();
  if (Win32Error injected = injectedFault(FaultOperation::fileOpen)) return injected;
  if (path.empty()) return kErrorPathNotFound;
  // Without a model the primitive gets a null pointer instead of a handle.
  return system::createNewFile(path, model ? &model->handle_ : nullptr, handle_);
}

Win32Error File::read(void* buffer, std::size_t size, std::size_t& bytesRead) {
  // The count is zeroed before any check, so every failure reports zero bytes read.
  bytesRead = 0;
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileRead)) return injected;
  return system::readFile(handle_, buffer, size, bytesRead);
}

Win32Error File::write(const void* buffer, std::size_t size, std::size_t& bytesWritten) {
  // The count is zeroed first, so a failure before the system call reports nothing written.
  bytesWritten = 0;
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileWrite)) return injected;
  return system::writeFile(handle_, buffer, size, bytesWritten);
}

Win32Error File::readAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& bytesRead) {
  bytesRead = 0;
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileRead)) return injected;
  return system::readFileAt(handle_, offset, buffer, size, bytesRead);
}

Win32Error File::writeAt(std::uint64_t offset, const void* buffer, std::size_t size) {
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileWrite)) return injected;
  return system::writeFileAt(handle_, offset, buffer, size);
}

Win32Error File::reserveSpace(std::uint64_t offset, std::uint64_t bytes) {
  // No injected fault: a hint's failure changes nothing a test could see.
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  return system::reserveFileSpace(handle_, offset, bytes);
}

// A closed File is never a regular file, and no injected fault is counted.
bool File::isRegularFile() const { return handle_ != kNoHandle && system::isRegularFile(handle_); }

// newPosition is optional and is set only on success.
Win32Error File::seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* newPosition) {
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileSeek)) return injected;
  std::uint64_t position = 0;
  if (Win32Error e = system::seekFile(handle_, offset, origin, position)) return e;
  if (newPosition) *newPosition = position;
  return kErrorSuccess;
}

// Though const, a call still counts toward the fileSize fault.
Win32Error File::size(std::uint64_t& bytes) const {
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  if (Win32Error injected = injectedFault(FaultOperation::fileSize)) return injected;
  return system::fileSize(handle_, bytes);
}

// Unlike most operations here, identity has no injected fault.
Win32Error File::identity(FileIdentity& id) const {
  if (handle_ == kNoHandle) return kErrorInvalidHandle;
  return system::fileIdentity(handle_, id);
}

Win32Error File::close() {
  // Closing a File that is already closed succeeds and counts no fileClose fault.
  if (handle_ == kNoHandle) return kErrorSuccess;
  // The handle is taken out before the system closes it, so the File reads as closed even when
  // that fails; a system error returns before the injected fault is counted.
  if (Win32Error e = system::closeFile(std::exchange(handle_, kNoHandle))) return e;
  // An injected failure, like a real one, still leaves the file closed.
  if (Win32Error injected = injectedFault(FaultOperation::fileClose)) return injected;
  return kErrorSuccess;
}

}  // namespace platform
