// VNTUnzipper: folders, file paths and time stamps on disk.
#include <string>

#include "CallerText.h"
#include "EmptyText.h"
#include "EntryPath.h"
#include "EntryTime.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/file_times.h"

using platform::kErrorSuccess;
using platform::kPathSeparator;

namespace {

// `folder` (UTF-8) and every missing folder above it.
bool createFolders(const std::string& folder) {
  // A path that already exists ends the climb: it succeeds only when it is a folder, so a plain
  // file at that name makes the whole call fail.
  std::uint32_t attributes = 0;
  if (platform::fileAttributes(folder, attributes) == kErrorSuccess) {
    return (attributes & platform::kFileAttributeDirectory) != 0;
  }
  std::string copy = folder;
  // A trailing separator is dropped before looking for the parent, so "/a/b/" climbs to "/a" and
  // not to "/a/b"; the size check keeps a lone root intact.
  if (copy.size() > 1 && parcelkit::endsWithSeparator(copy)) copy.pop_back();
  const std::string::size_type slash = parcelkit::lastSeparator(copy);
  if (slash != std::string::npos) {
    // The root stands for the drive: it always exists, so the climb stops there.
    const std::string parent = slash == 0 ? std::string(1, kPathSeparator) : copy.substr(0, slash);
    // Parents are made first, top down, and a parent that cannot be made stops the climb.
    if (!createFolders(parent)) return false;
  }
  platform::Win32Error created = platform::createDirectory(folder);
  if (created == platform::kErrorAlreadyExists) {
    // Made by someone else meanwhile: fine as long as it is a folder.
    return platform::fileAttributes(folder, attributes) == kErrorSuccess &&
           (attributes & platform::kFileAttributeDirectory) != 0;
  }
  return created == kErrorSuccess;
}

}  // namespace

bool VNTUnzipper::createFolder(VNTString folderArg) {
  std::string folder;
  if (parcelkit::isEmpty(folderArg) || !parcelkit::fromCaller(folderArg, folder)) return false;
  return createFolders(folder);
}

bool VNTUnzipper::createFilePath(const char* path) {
  std::string p;
  if (!path || !parcelkit::fromCaller(path, p)) return false;
  const std::string::size_type slash = parcelkit::lastSeparator(p);
  if (slash == std::string::npos) return false;
  // A path without a separator has no folder part and is refused; "/srv/pkg/a.txt" makes
  // "/srv/pkg", and "/a.txt" resolves to the root.
  return createFolders(slash == 0 ? std::string(1, kPathSeparator) : p.substr(0, slash));
}

bool VNTUnzipper::setFileModTime(const char* path, unsigned long dosDateTime) {
  std::string p;
  if (!path || !parcelkit::fromCaller(path, p)) return false;
  platform::File file;
  if (file.open(p, platform::FileAccess::readWrite, platform::FileShare::none,
                platform::FileDisposition::openExisting) != kErrorSuccess) {
    return false;
  }
  platform::FileTime lastAccess, utc;
  // The last-access time is read and written back unchanged, and the entry time goes to
  // last-write; creation time is set only where the platform allows it.
  bool ok = platform::getFileTimes(file, nullptr, &lastAccess, nullptr) == kErrorSuccess &&
            parcelkit::entryTimeToUtc(dosDateTime, utc) &&
            platform::setFileTimes(file, platform::creationTimeSettable() ? &utc : nullptr, &lastAccess,
                                   &utc) == kErrorSuccess;
  // The file is closed even after a failed step, and a failed close also fails the call.
  if (file.close() != kErrorSuccess) ok = false;
  return ok;
}
