// VNTUnzipper: the archive, its entry cursor and extraction.
#include "parcelkit/VNTUnzipper.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStream.h"
#include "CallerText.h"
#include "EmptyArchive.h"
#include "EmptyText.h"
#include "EntryExtraction.h"
#include "ExtractionWorkers.h"
#include "ViewRelease.h"
#include "EntryPath.h"
#include "NduLog.h"
#include "Zip64Sizes.h"
#include "platform/confined_folder.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "platform/text.h"

using parcelkit::logNdu;
using parcelkit::logNduAsPassed;

using parcelkit::kMaxPath;

// One open archive, shared by an unzipper and its copies.
struct VNTUnzipperArchive {
  VNTUnzipperArchive() = default;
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

  // The archive's bytes as the system caches them, where it can map them:
  // entries' data is inflated from there instead of being read into buffers,
  // and minizip's reads are served from there.
  platform::MappedFile map;
  // The archive file behind minizip; it lives as long as the handle.
  std::unique_ptr<parcelkit::ArchiveStream> stream;
  parcelkit::ViewRelease mapPassed;  // what the walk under way has gone past
  unzFile zip = nullptr;  // null for an archive that holds only its end record
  // The target tree of the extraction under way, entered once for all entries.
  platform::ConfinedFolder target;
  std::string targetPath;
  bool walking = false;
  // Where each entry's data starts, as the walk's overlap check found it by
  // opening the entry raw (0 where it could not): the walk does not open the
  // entry and read its local header again.
  std::vector<std::uint64_t> dataStarts;
  parcelkit::EntryTimes times;  // the walk's entry times
  // The files this walk wrote, as the system compares names: two entries that
  // name one file are reported, never merged without a trace.
  std::set<std::string> written;
};

// The share of the open archive and the output folder of one unzipper.
struct VNTUnzipperState {
  std::shared_ptr<VNTUnzipperArchive> archive;
  // In the caller's code page; at most 259 characters as the system counts them.
  std::string outputFolder;
  // The output folder was derived from the archive's name, not named by the
  // caller: a link there is refused when unzip(flatten) extracts into it.
  bool outputFolderDerived = false;
  // Set by unzip(flatten) for its call of unzipTo.
  bool extractingIntoDerived = false;
  unsigned workers = 1;  // threads that write the files of unzipTo; 1: the calling thread alone
};

VNTUnzipper::VNTUnzipper() : _state(new VNTUnzipperState) {}

VNTUnzipper::VNTUnzipper(VNTString archive) : VNTUnzipper() { openZip(archive); }

VNTUnzipper::VNTUnzipper(const VNTUnzipper& other) : _state(new VNTUnzipperState(*other._state)) {}

VNTUnzipper& VNTUnzipper::operator=(const VNTUnzipper& other) {
  if (this != &other) {
    *_state = *other._state;
  }
  return *this;
}

VNTUnzipper::~VNTUnzipper() {
  closeZip();
  delete _state;
}

void VNTUnzipper::setWorkers(unsigned workers) { _state->workers = workers == 0 ? 1 : workers; }

bool VNTUnzipper::isOpen() const { return _state->archive != nullptr; }

bool VNTUnzipper::openZip(VNTString archive) {
  closeZip();
  if (parcelkit::isEmpty(archive)) return false;
  // The output folder is handed back in the caller's code page, which must
  // hold every character of the full path (the current folder's included).
  std::string path, full, folder;
  if (!parcelkit::fromCaller(archive, path) ||
      platform::fullPathName(path, full) != platform::kErrorSuccess ||
      platform::utf16Length(full) > kMaxPath ||
      !parcelkit::toCaller(parcelkit::withoutExtension(full), folder)) {
    logNdu("NDU: ", "GetFullPathName() returned error");
    return false;
  }
  auto opened = std::make_shared<VNTUnzipperArchive>();
  platform::File file;
  if (file.open(full, platform::FileAccess::read, platform::FileShare::readWrite,
                platform::FileDisposition::openExisting) == platform::kErrorSuccess) {
    // Without a view the data is read as before.
    opened->map.map(file);
    opened->stream.reset(new parcelkit::ArchiveStream(std::move(file), &opened->map));
    zlib_filefunc64_def functions = opened->stream->fileFunctions();
    opened->zip = unzOpen2_64(full.c_str(), &functions);
  }
  if (!opened->zip && !parcelkit::isEmptyZipArchive(full)) {
    logNdu("NDU: ", VNTString("unzOpen failed for") + full.c_str());
    return false;
  }
  _state->archive = std::move(opened);
  _state->outputFolder = folder;
  _state->outputFolderDerived = true;
  return true;
}

bool VNTUnzipper::closeZip() {
  _state->outputFolder.clear();
  _state->outputFolderDerived = false;
  if (!_state->archive) return false;
  // Copies share the archive: only the last holder closes it.
  bool closed = _state->archive.use_count() > 1 || _state->archive->close();
  _state->archive.reset();
  return closed;
}

bool VNTUnzipper::setOutputFolder(VNTString folder) {
  std::string path;
  if (static_cast<char*>(folder) != nullptr) {
    std::uint32_t attributes = 0;
    if (!parcelkit::fromCaller(folder, path)) return false;
    if (platform::fileAttributes(path, attributes) == platform::kErrorSuccess &&
        !(attributes & platform::kFileAttributeDirectory)) {
      return false;
    }
  }
  // The first 259 characters, never a part of one.
  std::string kept;
  parcelkit::toCaller(platform::utf16Prefix(path, kMaxPath), kept);
  _state->outputFolder = kept;
  _state->outputFolderDerived = false;
  return createFolder(folder);
}

namespace {

// The number of entries the directory announces, 64 bits wide as zip64 has it.
std::uint64_t announcedEntries(unzFile zip) {
  unz_global_info64 info;
  if (!zip || unzGetGlobalInfo64(zip, &info) != UNZ_OK) return 0;
  return info.number_entry;
}

}  // namespace

unsigned VNTUnzipper::getFileCount() {
  if (!isOpen()) return 0;
  const std::uint64_t count = announcedEntries(_state->archive->zip);
  // A count that the result cannot hold is not cut to its low bits.
  return count > std::numeric_limits<unsigned>::max() ? 0 : static_cast<unsigned>(count);
}

namespace {

// The current entry: `info` with its numbers and an empty name, and `name`,
// the entry's name as UTF-8 with this platform's separators. False when the
// zip library cannot read it.
bool readCurrentEntry(unzFile zip, UZ_FileInfo& info, std::string& name) {
  std::memset(&info, 0, sizeof info);
  name.clear();
  if (!zip) return false;
  unz_file_info64 entry;
  // Buffers one short of the record's arrays, so a name or comment at the limit
  // keeps the terminator that the zeroing put there.
  if (unzGetCurrentFileInfo64(zip, &entry, info.fileName, sizeof info.fileName - 1, nullptr, 0, info.comment,
                              sizeof info.comment - 1) != UNZ_OK) {
    return false;
  }
  std::string decoded;
  const bool named = parcelkit::decodedEntryName(info.fileName, entry.flag, decoded);
  std::memset(info.fileName, 0, sizeof info.fileName);
  if (!named) return false;
  parcelkit::applyZip64Sizes(zip, entry);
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
  name = parcelkit::normalizedEntryName(decoded);
  info.isFolder = (entry.external_fa & 0x10u) != 0 || parcelkit::endsWithSeparator(name);
  return true;
}

}  // namespace

bool VNTUnzipper::getFileInfo(UZ_FileInfo& info) {
  if (!isOpen()) return false;
  std::string name, shown;
  if (!readCurrentEntry(_state->archive->zip, info, name)) return false;
  // A name the caller's code page cannot hold, or too long for the record,
  // is not handed out in a form that names another file.
  if (!parcelkit::toCaller(name, shown) || shown.size() >= sizeof info.fileName) return false;
  std::memcpy(info.fileName, shown.c_str(), shown.size() + 1);
  return true;
}

bool VNTUnzipper::getFileInfo(unsigned index, UZ_FileInfo& info) {
  if (!isOpen() || !gotoFile(index)) return false;
  return getFileInfo(info);
}

bool VNTUnzipper::seekExtension(const char* extension) {
  std::string wanted;
  if (!parcelkit::fromCaller(extension, wanted)) return false;
  for (;;) {
    UZ_FileInfo info;
    std::string name;
    if (!readCurrentEntry(_state->archive->zip, info, name)) return false;
    std::string ext = parcelkit::extensionPart(name);
    if (!ext.empty() && platform::compareAsciiNoCase(ext.c_str() + 1, wanted) == 0) return true;
    if (unzGoToNextFile(_state->archive->zip) != UNZ_OK) return false;
  }
}

bool VNTUnzipper::gotoFirstFile(const char* extension) {
  if (!isOpen() || !_state->archive->zip) return false;
  if (unzGoToFirstFile(_state->archive->zip) != UNZ_OK) return false;
  if (!extension || !*extension) return true;
  return seekExtension(extension);
}

bool VNTUnzipper::gotoNextFile(const char* extension) {
  if (!isOpen() || !_state->archive->zip) return false;
  if (unzGoToNextFile(_state->archive->zip) != UNZ_OK) return false;
  if (!extension || !*extension) return true;
  return seekExtension(extension);
}

bool VNTUnzipper::gotoFile(unsigned index) {
  if (!isOpen() || index >= getFileCount()) return false;
  if (unzGoToFirstFile(_state->archive->zip) != UNZ_OK) return false;
  for (unsigned i = 0; i < index; ++i) {
    if (unzGoToNextFile(_state->archive->zip) != UNZ_OK) return false;
  }
  return true;
}

bool VNTUnzipper::unzip(bool flatten) {
  if (!isOpen()) return false;
  struct Derived {
    VNTUnzipperState& state;
    ~Derived() { state.extractingIntoDerived = false; }
  } derived{*_state};
  _state->extractingIntoDerived = _state->outputFolderDerived;
  return unzipTo(VNTString(_state->outputFolder.c_str()), flatten);
}

bool VNTUnzipper::unzip(VNTString archive, VNTString folder, bool flatten) {
  VNTUnzipper unzipper;
  logNduAsPassed("NDU: Opening ", archive);
  if (!unzipper.openZip(archive)) {
    logNdu("NDU:  ", "Failed to open the zip file");
    return false;
  }
  return unzipper.unzipTo(folder, flatten);
}

namespace {

// Whether two entries of the archive share compressed data: many directory
// records pointing at one stored entry make a small archive write without
// end. Each entry's data range is found by opening it raw (no inflating).
// Entries that cannot be opened are left to fail on their own when reached.
// `starts` receives each entry's data start, in entry order (0 where unknown).
// The local headers are read from the archive's view where it has one: the
// pages gone past are let go as the check goes, as the walk does.
bool entriesOverlap(unzFile zip, const platform::MappedFile* map, std::vector<std::uint64_t>& starts) {
  std::vector<std::pair<ZPOS64_T, ZPOS64_T>> ranges;
  parcelkit::ViewRelease checked(map);
  starts.clear();
  for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
    starts.push_back(0);
    unz_file_info64 entry;
    if (unzGetCurrentFileInfo64(zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !parcelkit::applyZip64Sizes(zip, entry) || entry.compressed_size == 0) {
      continue;
    }
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) continue;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(zip);
    unzCloseCurrentFile(zip);
    ranges.emplace_back(start, start + entry.compressed_size);
    starts.back() = start;
    checked.passed(start);
  }
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first < ranges[i - 1].second) return true;
  }
  return false;
}

// The data start that the walk's overlap check found for the current entry; 0
// when there is none to trust (not walking, or the entry could not be opened).
std::uint64_t knownDataStart(const VNTUnzipperArchive& archive) {
  unz64_file_pos position;
  if (!archive.walking || unzGetFilePos64(archive.zip, &position) != UNZ_OK ||
      position.num_of_file >= archive.dataStarts.size()) {
    return 0;
  }
  return archive.dataStarts[static_cast<std::size_t>(position.num_of_file)];
}

// What an extraction with workers came to; noThreads when none could start
// and the calling thread must do the work itself.
enum class WorkersOutcome { extracted, failed, noThreads };

// unzipTo's walk with workers, the archive's cursor at its first entry and the
// target tree open. The calling thread does for each entry, in order, what
// unzipFile does up to writing the file, and hands the file to the workers.
WorkersOutcome extractWithWorkers(VNTUnzipperArchive& archive, const std::string& target, platform::FileLinks links,
                                  bool flatten, std::uint64_t count, unsigned workers) {
  parcelkit::ExtractionWorkers writers(archive.stream->file(), archive.map.isMapped() ? &archive.map : nullptr,
                                       target, links, static_cast<std::size_t>(count), workers);
  if (writers.threads() == 0) return WorkersOutcome::noThreads;
  const auto fail = [] {
    logNdu("NDU: ", "unzipFile() returned False");
    return WorkersOutcome::failed;
  };
  // The entry that last wrote each file. An entry that names the same file,
  // or needs a folder where it lies, waits until that entry is committed, so
  // that it replaces it or fails on it as with one thread.
  std::map<std::string, std::size_t> writtenBy;
  bool failed = false;
  const auto finishThrough = [&](std::size_t item) {
    if (!failed && writers.finished() <= item) writers.waitThrough(item);
    while (!failed && writers.finished() <= item) failed = !writers.finishOldest();
    return !failed;
  };
  const auto finishWritersOf = [&](const std::string& folder) {
    for (std::string::size_type end = 0; !folder.empty() && end != std::string::npos; ++end) {
      end = folder.find(platform::kPathSeparator, end);
      const auto found = writtenBy.find(platform::fileNameKey(parcelkit::joinPath(target, folder.substr(0, end))));
      if (found != writtenBy.end() && !finishThrough(found->second)) return false;
      if (end == std::string::npos) break;
    }
    return true;
  };
  bool walked = true;
  for (std::size_t item = 0;; ++item) {
    if (!writers.hasRoom() && !finishThrough(writers.batchEnd())) return fail();
    parcelkit::ExtractionWorkers::Entry entry;
    UZ_FileInfo info;
    std::string name;
    const bool readable = readCurrentEntry(archive.zip, info, name);
    entry.log.record("NDU: Unzipping ", name);
    entry.failed = !readable || !parcelkit::placeEntry(info, name, target, flatten, entry.place, entry.log);
    if (!entry.failed && !info.isFolder) {
      const auto placed = writtenBy.emplace(platform::fileNameKey(entry.place.target), item);
      if (!placed.second) {
        entry.log.record("NDU: ", "Entry replaces a file extracted before it: " + entry.place.target);
        if (!finishThrough(placed.first->second)) return fail();
        placed.first->second = item;
      }
    }
    if (!entry.failed) {
      if (!info.isFolder && entry.place.base.empty()) {
        entry.failed = true;
      } else if (!finishWritersOf(entry.place.folder)) {
        return fail();
      } else if (platform::Win32Error e = archive.target.makeFolders(entry.place.folder)) {
        parcelkit::logFolderError(entry.place.target, e, entry.log);
        entry.failed = true;
      } else if (!info.isFolder) {
        entry.failed = !parcelkit::locateEntryData(archive.zip, info, knownDataStart(archive), archive.times,
                                                   entry.place, entry.data, entry.log);
        entry.write = !entry.failed;
      }
    }
    const bool stop = entry.failed;
    writers.add(std::move(entry));
    if (stop) break;
    if (unzGoToNextFile(archive.zip) != UNZ_OK) {
      walked = item + 1 >= count;
      break;
    }
  }
  if (writers.added() > 0 && !finishThrough(writers.added() - 1)) return fail();
  // A walk that ends before the directory's last entry is a damaged directory,
  // not the end of the archive.
  if (!walked) {
    logNdu("NDU: ", "Cannot goto next file");
    return WorkersOutcome::failed;
  }
  return WorkersOutcome::extracted;
}

}  // namespace

bool VNTUnzipper::unzipTo(VNTString folder, bool flatten) {
  if (!isOpen()) return false;
  std::string target;
  if (!parcelkit::fromCaller(folder, target) || !createFolder(folder)) {
    logNduAsPassed("NDU: folder does not exist or cannot be created", folder);
    return false;
  }
  const bool rootChosenByCaller = !_state->extractingIntoDerived;
  _state->extractingIntoDerived = false;
  const std::uint64_t count = announcedEntries(_state->archive->zip);
  if (count == 0) {
    logNdu("NDU: ", "The bundle zip file is empty");
    return false;
  }
  if (count > std::numeric_limits<unsigned>::max()) {
    logNdu("NDU: ", VNTString("More entries announced than can be counted: ") + std::to_string(count).c_str());
    return false;
  }
  // The target tree is entered once for the whole walk.
  struct Walk {
    VNTUnzipperArchive& archive;
    ~Walk() {
      archive.walking = false;
      archive.written.clear();
      archive.dataStarts.clear();
      archive.times = parcelkit::EntryTimes();
      archive.target.close();
    }
  } walk{*_state->archive};
  const platform::MappedFile* view = _state->archive->map.isMapped() ? &_state->archive->map : nullptr;
  if (entriesOverlap(_state->archive->zip, view, _state->archive->dataStarts)) {
    logNdu("NDU: ", "Overlapping entries: the archive is refused");
    return false;
  }
  if (!gotoFirstFile(nullptr)) {
    logNdu("NDU: ", "Cannot goto first file");
    return false;
  }
  // A folder derived from the archive's name may lie where others can write:
  // a link planted there is refused rather than followed.
  const platform::FileLinks rootLinks = rootChosenByCaller ? platform::FileLinks::follow : platform::FileLinks::noFollow;
  const platform::Win32Error opened = _state->archive->target.open(target, rootLinks);
  if (opened == platform::kErrorCantResolveFilename && !rootChosenByCaller) {
    logNduAsPassed("NDU: ", VNTString("Refused a link or file where a folder belongs: ") + folder);
    return false;
  }
  if (opened != platform::kErrorSuccess) {
    logNduAsPassed("NDU: folder does not exist or cannot be created", folder);
    return false;
  }
  _state->archive->targetPath = target;
  _state->archive->written.clear();
  _state->archive->walking = true;
  _state->archive->mapPassed.reset(_state->archive->map.isMapped() ? &_state->archive->map : nullptr);
  if (_state->workers > 1) {
    const WorkersOutcome outcome =
        extractWithWorkers(*_state->archive, target, rootLinks, flatten, count, _state->workers);
    if (outcome != WorkersOutcome::noThreads) return outcome == WorkersOutcome::extracted;
  }
  std::uint64_t extracted = 0;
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
  const VNTString folder =
      static_cast<char*>(folderArg) == nullptr ? VNTString(_state->outputFolder.c_str()) : folderArg;
  std::string path;
  // unzipTo's walk made the folder and holds it open: it is not made again per entry.
  const VNTUnzipperArchive& archive = *_state->archive;
  if (!parcelkit::fromCaller(folder, path) ||
      (!(archive.walking && archive.targetPath == path) && !createFolder(folder))) {
    logNduAsPassed("NDU: Cannot created folder ", folder);
    return false;
  }
  // The entry is written under its own name, whole: a name that the caller's
  // code page cannot hold is still the file's name on disk.
  UZ_FileInfo info;
  std::string name;
  const bool readable = readCurrentEntry(_state->archive->zip, info, name);
  logNdu("NDU: Unzipping ", name.c_str());
  if (!readable) return false;
  return extractCurrent(info, name.c_str(), VNTString(path.c_str()), flatten);
}

bool VNTUnzipper::extractCurrent(const UZ_FileInfo& info, const char* entryName, const VNTString& folder,
                                 bool flatten) {
  parcelkit::EntryLog log;
  parcelkit::EntryPlace place;
  if (!parcelkit::placeEntry(info, entryName, folder.str(), flatten, place, log)) return false;
  VNTUnzipperArchive& archive = *_state->archive;
  // Two entries may name one file (the same name twice, names that differ in
  // letter case where the system ignores it, flattened folders): the later
  // replaces the earlier, and the log says so.
  if (!info.isFolder && archive.walking && !archive.written.insert(platform::fileNameKey(place.target)).second) {
    log.record("NDU: ", "Entry replaces a file extracted before it: " + place.target);
  }
  // Below the target folder nothing is entered through a link: the walk goes
  // from the folder's descriptor, element by element.
  platform::ConfinedFolder own;
  platform::ConfinedFolder& tree = archive.walking && archive.targetPath == folder.str() ? archive.target : own;
  if (!tree.isOpen() && tree.open(folder.str()) != platform::kErrorSuccess) return false;
  if (info.isFolder) {
    if (platform::Win32Error e = tree.makeFolders(place.folder)) {
      parcelkit::logFolderError(place.target, e, log);
      return false;
    }
    return true;
  }
  if (place.base.empty()) return false;
  if (platform::Win32Error e = tree.makeFolders(place.folder)) {
    parcelkit::logFolderError(place.target, e, log);
    return false;
  }
  parcelkit::EntryData data;
  parcelkit::EntryTimes ownTimes;
  parcelkit::EntryTimes& times = archive.walking ? archive.times : ownTimes;
  if (!parcelkit::locateEntryData(archive.zip, info, knownDataStart(archive), times, place, data, log)) {
    return false;
  }
  const bool written = parcelkit::writeEntryFile(archive.stream->file(), archive.map.isMapped() ? &archive.map : nullptr,
                                                 tree, place, data, log);
  if (archive.walking) archive.mapPassed.passed(data.start + data.compressedSize);
  return written;
}
