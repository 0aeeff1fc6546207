// VNTUnzipper: the archive, its entry cursor and extraction.
#include "parcelkit/VNTUnzipper.h"

#include <minizip/unzip.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "EmptyArchive.h"
#include "EntryPath.h"
#include "EntryTime.h"
#include "NduLog.h"
#include "platform/coalescing_writer.h"
#include "platform/file.h"
#include "platform/file_system.h"

using parcelkit::logNdu;

namespace {

// The longest path the unzipper composes or keeps (MAX_PATH less its terminator).
constexpr std::size_t kMaxPath = 259;
// Extraction streams each entry through a buffer of this size.
constexpr unsigned kReadSize = 2048;

void logWriteError(const std::string& target, platform::Win32Error error) {
  logNdu("NDU: ", VNTString("Write error on ") + target.c_str() + ", error " + VNTString::itoa(error, 10));
}

}  // namespace

// One open archive, shared by an unzipper and its copies.
struct VNTUnzipperArchive {
  explicit VNTUnzipperArchive(unzFile handle) : zip(handle) {}
  VNTUnzipperArchive(const VNTUnzipperArchive&) = delete;
  VNTUnzipperArchive& operator=(const VNTUnzipperArchive&) = delete;
  ~VNTUnzipperArchive() { close(); }

  // True when the archive closed cleanly (or was an empty one without a handle).
  bool close() {
    if (!zip) return true;
    unzCloseCurrentFile(zip);
    int result = unzClose(zip);
    zip = nullptr;
    return result == UNZ_OK;
  }

  unzFile zip;  // null for an archive that holds only its end record
};

VNTUnzipper::VNTUnzipper() { _outputFolder[0] = '\0'; }

VNTUnzipper::VNTUnzipper(VNTString archive) : VNTUnzipper() { openZip(archive); }

VNTUnzipper::VNTUnzipper(const VNTUnzipper& other) : _archive(other._archive) {
  std::memcpy(_outputFolder, other._outputFolder, sizeof _outputFolder);
}

VNTUnzipper& VNTUnzipper::operator=(const VNTUnzipper& other) {
  if (this != &other) {
    _archive = other._archive;
    std::memcpy(_outputFolder, other._outputFolder, sizeof _outputFolder);
  }
  return *this;
}

VNTUnzipper::~VNTUnzipper() { closeZip(); }

bool VNTUnzipper::isOpen() const { return _archive != nullptr; }

bool VNTUnzipper::openZip(VNTString archive) {
  closeZip();
  if (static_cast<char*>(archive) == nullptr || archive.length() == 0) return false;
  std::string full;
  if (platform::fullPathName(archive.data(), full) != platform::kErrorSuccess || full.size() > kMaxPath) {
    logNdu("NDU: ", "GetFullPathName() returned error");
    return false;
  }
  unzFile zip = unzOpen(full.c_str());
  if (!zip && !parcelkit::isEmptyZipArchive(full)) {
    logNdu("NDU: ", VNTString("unzOpen failed for") + full.c_str());
    return false;
  }
  _archive = std::make_shared<VNTUnzipperArchive>(zip);
  std::string folder = parcelkit::withoutExtension(full);
  std::memcpy(_outputFolder, folder.c_str(), folder.size() + 1);
  return true;
}

bool VNTUnzipper::closeZip() {
  _outputFolder[0] = '\0';
  if (!_archive) return false;
  // Copies share the archive: only the last holder closes it.
  bool closed = _archive.use_count() > 1 || _archive->close();
  _archive.reset();
  return closed;
}

bool VNTUnzipper::setOutputFolder(VNTString folder) {
  std::uint32_t attributes = 0;
  if (static_cast<char*>(folder) != nullptr &&
      platform::fileAttributes(folder.data(), attributes) == platform::kErrorSuccess &&
      !(attributes & platform::FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  std::strncpy(_outputFolder, folder.data(), kMaxPath);
  _outputFolder[kMaxPath] = '\0';
  return createFolder(folder);
}

unsigned VNTUnzipper::getFileCount() {
  if (!isOpen() || !_archive->zip) return 0;
  unz_global_info info;
  if (unzGetGlobalInfo(_archive->zip, &info) != UNZ_OK) return 0;
  return static_cast<unsigned>(info.number_entry);
}

bool VNTUnzipper::getFileInfo(UZ_FileInfo& info) {
  if (!isOpen()) return false;
  std::memset(&info, 0, sizeof info);
  if (!_archive->zip) return false;
  unz_file_info entry;
  // Buffers one short of the record's arrays, so a name or comment at the limit
  // keeps the terminator that the zeroing put there.
  if (unzGetCurrentFileInfo(_archive->zip, &entry, info.fileName, 260, nullptr, 0, info.comment, 255) != UNZ_OK) {
    return false;
  }
  info.version = entry.version;
  info.versionNeeded = entry.version_needed;
  info.flag = entry.flag;
  info.compressionMethod = entry.compression_method;
  info.dosDate = entry.dosDate;
  info.crc = entry.crc;
  info.compressedSize = entry.compressed_size;
  info.uncompressedSize = entry.uncompressed_size;
  info.internalAttributes = entry.internal_fa;
  info.externalAttributes = entry.external_fa;
  std::string name = parcelkit::normalizedEntryName(info.fileName);
  std::memcpy(info.fileName, name.c_str(), name.size() + 1);
  info.isFolder = (entry.external_fa & 0x10u) != 0 || parcelkit::endsWithSeparator(name);
  return true;
}

bool VNTUnzipper::getFileInfo(unsigned index, UZ_FileInfo& info) {
  if (!isOpen() || !gotoFile(index)) return false;
  return getFileInfo(info);
}

bool VNTUnzipper::seekExtension(const char* extension) {
  for (;;) {
    UZ_FileInfo info;
    if (!getFileInfo(info)) return false;
    std::string ext = parcelkit::extensionPart(info.fileName);
    if (!ext.empty() && ::strcasecmp(ext.c_str() + 1, extension) == 0) return true;
    if (unzGoToNextFile(_archive->zip) != UNZ_OK) return false;
  }
}

bool VNTUnzipper::gotoFirstFile(const char* extension) {
  if (!isOpen() || !_archive->zip) return false;
  if (unzGoToFirstFile(_archive->zip) != UNZ_OK) return false;
  if (!extension || !*extension) return true;
  return seekExtension(extension);
}

bool VNTUnzipper::gotoNextFile(const char* extension) {
  if (!isOpen() || !_archive->zip) return false;
  if (unzGoToNextFile(_archive->zip) != UNZ_OK) return false;
  if (!extension || !*extension) return true;
  return seekExtension(extension);
}

bool VNTUnzipper::gotoFile(unsigned index) {
  if (!isOpen() || index >= getFileCount()) return false;
  if (unzGoToFirstFile(_archive->zip) != UNZ_OK) return false;
  for (unsigned i = 0; i < index; ++i) {
    if (unzGoToNextFile(_archive->zip) != UNZ_OK) return false;
  }
  return true;
}

bool VNTUnzipper::unzip(bool flatten) {
  if (!isOpen()) return false;
  return unzipTo(VNTString(_outputFolder), flatten);
}

bool VNTUnzipper::unzip(VNTString archive, VNTString folder, bool flatten) {
  VNTUnzipper unzipper;
  logNdu("NDU: Opening ", archive);
  if (!unzipper.openZip(archive)) {
    logNdu("NDU:  ", "Failed to open the zip file");
    return false;
  }
  return unzipper.unzipTo(folder, flatten);
}

bool VNTUnzipper::unzipTo(VNTString folder, bool flatten) {
  if (!isOpen()) return false;
  if (static_cast<char*>(folder) == nullptr || !createFolder(folder)) {
    logNdu("NDU: folder does not exist or cannot be created", folder);
    return false;
  }
  const unsigned count = getFileCount();
  if (count == 0) {
    logNdu("NDU: ", "The bundle zip file is empty");
    return false;
  }
  if (!gotoFirstFile(nullptr)) {
    logNdu("NDU: ", "Cannot goto first file");
    return false;
  }
  unsigned extracted = 0;
  for (;;) {
    if (!unzipFile(folder, flatten)) {
      logNdu("NDU: ", "unzipFile() returned False");
      return false;
    }
    ++extracted;
    if (!gotoNextFile(nullptr)) break;
  }
  // A walk that ends before the directory's last entry is a damaged directory,
  // not the end of the archive.
  if (extracted < count) {
    logNdu("NDU: ", "Cannot goto next file");
    return false;
  }
  return true;
}

bool VNTUnzipper::unzipFile(VNTString folderArg, bool flatten) {
  if (!isOpen()) return false;
  const VNTString folder = static_cast<char*>(folderArg) == nullptr ? VNTString(_outputFolder) : folderArg;
  if (!createFolder(folder)) {
    logNdu("NDU: Cannot created folder ", folder);
    return false;
  }
  UZ_FileInfo info;
  const bool readable = getFileInfo(info);
  logNdu("NDU: Unzipping ", info.fileName);
  if (!readable) return false;
  return extractCurrent(info, folder, flatten);
}

bool VNTUnzipper::extractCurrent(const UZ_FileInfo& info, const VNTString& folder, bool flatten) {
  std::string name = info.fileName;
  if (!parcelkit::isConfinedEntryName(name)) {
    logNdu("NDU: ", VNTString("Refused entry outside the target folder: ") + name.c_str());
    return false;
  }
  if (!info.isFolder) {
    if (flatten) name = parcelkit::fileNamePart(name);
    if ((info.compressionMethod != 0 && info.compressionMethod != Z_DEFLATED) || (info.flag & 1u)) {
      logNdu("NDU: ", VNTString("Unsupported compression method or encryption: ") + name.c_str());
      return false;
    }
  }
  const std::string target = parcelkit::joinPath(folder.str(), name);
  if (target.size() > kMaxPath) {
    logNdu("NDU: ", VNTString("Target path is longer than 259 characters: ") + target.c_str());
    return false;
  }
  if (info.isFolder) return createFolder(target.c_str());
  if (!createFilePath(target.c_str())) return false;

  platform::File out;
  if (out.open(target, platform::FileAccess::write, platform::FileShare::none,
               platform::FileDisposition::createAlways) != platform::kErrorSuccess) {
    return false;
  }
  unzFile zip = _archive->zip;
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    out.close();
    return false;
  }
  bool ok = true;
  {
    // Each 2048-byte read lands straight in the writer's buffer; the writer
    // sends the buffer to disk when it fills.
    platform::CoalescingWriter writer(out);
    for (;;) {
      char* space = nullptr;
      if (platform::Win32Error e = writer.reserve(kReadSize, space)) {
        logWriteError(target, e);
        ok = false;
        break;
      }
      int n = unzReadCurrentFile(zip, space, kReadSize);
      if (n == 0) break;
      if (n < 0) {
        logNdu("NDU: ", VNTString("Read error in ") + name.c_str());
        ok = false;
        break;
      }
      writer.commit(static_cast<std::size_t>(n));
    }
    if (ok) {
      if (platform::Win32Error e = writer.flush()) {
        logWriteError(target, e);
        ok = false;
      }
    }
  }
  // The CRC is checked when the entry is closed, after the last byte was read.
  const int closed = unzCloseCurrentFile(zip);
  // Complete and intact data gets the entry's time while the file is still
  // open and held without sharing, so no one can take it in between.
  if (ok && closed == UNZ_OK) parcelkit::stampEntryTime(out, info.dosDate);
  if (platform::Win32Error e = out.close()) {
    if (ok) logWriteError(target, e);
    ok = false;
  }
  if (ok && closed != UNZ_OK) {
    logNdu("NDU: ", VNTString(closed == UNZ_CRCERROR ? "CRC mismatch in " : "Read error in ") + name.c_str());
    ok = false;
  }
  return ok;
}
