// VNTZipper: the archive, its entries and the one-file archive beside a source.
#include "parcelkit/VNTZipper.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "EntryPath.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/file_times.h"

namespace {

// minizip takes the data in pieces of this size, as the design prescribes.
constexpr std::size_t kPieceSize = 2048;
// The source is read from disk in blocks of this size and handed on piece by
// piece: fewer system calls, the same deflate stream.
constexpr std::size_t kBlockSize = 64 * 1024;
// The longest name or extension part that a path may have.
constexpr std::size_t kMaxNamePart = 255;

bool isEmpty(const VNTString& text) { return static_cast<char*>(text) == nullptr || text.length() == 0; }

// The stored name of a source: its last element. False when its name or
// extension part (split at the last dot) exceeds 255 characters.
bool entryNameOf(const std::string& path, std::string& name) {
  name = parcelkit::fileNamePart(path);
  const std::size_t extension = parcelkit::extensionPart(name).size();
  return extension <= kMaxNamePart && name.size() - extension <= kMaxNamePart;
}

// The entry time: the source's last-write time broken down in local time,
// held to what an MS-DOS date can hold (1980-01-01 to 2107-12-31), so that
// minizip never wraps the year. Every field 0 when the time cannot be read.
zip_fileinfo entryInfoOf(const platform::File& source) {
  zip_fileinfo info;
  std::memset(&info, 0, sizeof info);
  platform::FileTime written;
  std::tm local;
  if (platform::getFileTimes(source, nullptr, nullptr, &written) != platform::kErrorSuccess ||
      platform::fileTimeToLocalTime(written, local) != platform::kErrorSuccess) {
    return info;
  }
  if (local.tm_year < 80) {
    local = std::tm();
    local.tm_year = 80;
    local.tm_mday = 1;
  } else if (local.tm_year > 207) {
    local = std::tm();
    local.tm_year = 207;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
  }
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year);
  return info;
}

}  // namespace

// One open archive, shared by a zipper and its copies.
struct VNTZipperArchive {
  explicit VNTZipperArchive(zipFile handle) : zip(handle) {}
  VNTZipperArchive(const VNTZipperArchive&) = delete;
  VNTZipperArchive& operator=(const VNTZipperArchive&) = delete;
  ~VNTZipperArchive() { close(); }

  // True when the archive was closed already or closes cleanly now.
  bool close() {
    if (!zip) return true;
    const int result = zipClose(zip, nullptr);
    zip = nullptr;
    return result == ZIP_OK;
  }

  zipFile zip;  // null once closed
  std::unique_ptr<char[]> block;  // the read block, made at the first add
  // The archive file itself, which must never be added to itself: it would
  // grow as fast as it is read, without end.
  bool known = false;
  platform::FileIdentity identity;
};

VNTZipper::VNTZipper() = default;

VNTZipper::VNTZipper(VNTString archive, bool append) {
  if (!isEmpty(archive)) openZip(archive, append);
}

VNTZipper::VNTZipper(const VNTZipper& other) = default;

VNTZipper& VNTZipper::operator=(const VNTZipper& other) {
  _archive = other._archive;
  return *this;
}

// The last holder's share closes the archive.
VNTZipper::~VNTZipper() = default;

bool VNTZipper::openZip(VNTString archive, bool append) {
  _archive.reset();
  if (isEmpty(archive)) return false;
  platform::File probe;
  const platform::Win32Error probed = probe.open(archive.str(), platform::FileAccess::read,
                                                 platform::FileShare::readWrite,
                                                 platform::FileDisposition::openExisting);
  // minizip writes without regard to sharing: a file that another holder keeps
  // without sharing must not be truncated or written into.
  if (probed == platform::kErrorSharingViolation) return false;
  if (probed != platform::kErrorSuccess) append = false;
  probe.close();
  zipFile zip = zipOpen(archive.data(), append ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE);
  if (!zip) return false;
  _archive = std::make_shared<VNTZipperArchive>(zip);
  platform::File written;
  _archive->known = written.open(archive.str(), platform::FileAccess::read, platform::FileShare::readWrite,
                                 platform::FileDisposition::openExisting) == platform::kErrorSuccess &&
                    written.identity(_archive->identity) == platform::kErrorSuccess;
  return true;
}

bool VNTZipper::closeZip() {
  if (!_archive) return true;
  const bool closed = _archive->close();
  _archive.reset();
  return closed;
}

bool VNTZipper::addFileToZip(VNTString path) {
  if (!_archive || !_archive->zip) return false;
  std::string name;
  if (!entryNameOf(path.str(), name)) return false;

  platform::File source;
  if (source.open(path.str(), platform::FileAccess::read, platform::FileShare::readWrite,
                  platform::FileDisposition::openExisting) != platform::kErrorSuccess) {
    return false;
  }
  platform::FileIdentity identity;
  if (_archive->known && source.identity(identity) == platform::kErrorSuccess && identity == _archive->identity) {
    return false;
  }
  if (!_archive->block) _archive->block.reset(new (std::nothrow) char[kBlockSize]);
  if (!_archive->block) return false;
  const zip_fileinfo info = entryInfoOf(source);
  zipFile zip = _archive->zip;
  if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK) {
    source.close();
    zipCloseFileInZip(zip);
    return false;
  }
  char* block = _archive->block.get();
  bool ok = true;
  for (;;) {
    std::size_t got = 0;
    if (source.read(block, kBlockSize, got) != platform::kErrorSuccess) {
      ok = false;
      break;
    }
    if (got == 0) break;
    for (std::size_t at = 0; ok && at < got; at += kPieceSize) {
      const unsigned piece = static_cast<unsigned>(std::min(kPieceSize, got - at));
      ok = zipWriteInFileInZip(zip, block + at, piece) == ZIP_OK;
    }
    if (!ok) break;
  }
  source.close();
  zipCloseFileInZip(zip);
  return ok;
}

bool VNTZipper::addFilesToZip(VNTSmrPtr<VNTValSlist<VNTString>> files) {
  if (files.IsNull()) return false;
  bool added = false;
  VNTValSlist<VNTString>::Cursor cursor(*files);
  while (cursor.next()) {
    const VNTString& path = cursor.value();
    if (isEmpty(path)) continue;
    if (!addFileToZip(path)) return false;
    added = true;
  }
  return added;
}

bool VNTZipper::zipFileAndDeleteOrig(const VNTString& path) {
  try {
    // A source that cannot be read is found out before an archive of the
    // same name is replaced.
    platform::File source;
    if (isEmpty(path) || source.open(path.str(), platform::FileAccess::read, platform::FileShare::readWrite,
                                     platform::FileDisposition::openExisting) != platform::kErrorSuccess) {
      return false;
    }
    source.close();
    const VNTString archive = path + ".zip";
    VNTZipper zipper;
    if (!zipper.openZip(archive, false)) return false;
    const bool added = zipper.addFileToZip(path);
    const bool closed = zipper.closeZip();
    if (added && closed) {
      platform::deleteFile(path.str());
      return true;
    }
    // An archive that lacks the source, or holds part of it, is not kept.
    platform::deleteFile(archive.str());
    return false;
  } catch (...) {
    return false;
  }
}
