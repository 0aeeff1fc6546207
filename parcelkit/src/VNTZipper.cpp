// VNTZipper: the archive, its entries and the one-file archive beside a source.
#include "parcelkit/VNTZipper.h"

#include <minizip/zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ArchiveStream.h"
#include "CallerText.h"
#include "EntryDeflater.h"
#include "EntryPath.h"
#include "OrderedWorkers.h"
#include "SpillBuffer.h"
#include "ZipWorkers.h"
#include "Zip64End.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/file_times.h"
#include "platform/process_id.h"
#include "EmptyText.h"

namespace {

// Sources are read and handed to minizip in blocks of this size: large enough
// that zlib and the system are called seldom, small enough to keep memory bounded.
constexpr std::size_t kBlockSize = 64 * 1024;
// Entries that zipping workers may deflate ahead of the one being written, per
// worker: enough small files to keep a worker busy while another deflates a
// large one (hundreds of milliseconds).
constexpr std::size_t kEntriesAheadPerWorker = 256;
// Finished entries waiting in temporary files (the memory budget spent) after
// which no further entry starts until some are written: each holds its file
// open, and the look-ahead must not run the process out of handles.
constexpr std::size_t kSpilledEntriesWaiting = 16;
// The longest name or extension part that a path may have.
constexpr std::size_t kMaxNamePart = 255;
// Sources from this size on are written as zip64 entries: their data, or what
// deflate makes of it, may pass the 4 GiB that the plain fields hold.
constexpr std::uint64_t kZip64From = 0xFFFFFFFFull - 16 * 1024 * 1024;
// General purpose flag bit 11: the name is UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;
// "Version made by" of an entry with a UTF-8 name: NTFS (host 11), zip 2.0.
// Info-ZIP reads the names of entries made on FAT (host 0, minizip's default)
// in the OEM code page even when bit 11 is set.
constexpr uLong kMadeOnNtfs = (11u << 8) | 20u;

// The stored name of a source: its last element. False when its name or
// extension part (split at the last dot) exceeds 255 characters.
bool entryNameOf(const std::string& path, std::string& name) {
  name = parcelkit::fileNamePart(path);
  const std::size_t extension = parcelkit::extensionPart(name).size();
  return extension <= kMaxNamePart && name.size() - extension <= kMaxNamePart;
}

// A name that a reader on another system would take for a path: a backslash
// is a separator there, and "X:" a drive.
bool readsAsPathElsewhere(const std::string& name) {
  return name.find('\\') != std::string::npos ||
         (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

// Whether the name holds bytes above ASCII that form valid UTF-8.
bool isUtf8BeyondAscii(const std::string& name) {
  bool beyond = false;
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > name.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    }
    beyond = beyond || length > 1;
    i += length;
  }
  return beyond;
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
  VNTZipperArchive() = default;
  VNTZipperArchive(const VNTZipperArchive&) = delete;
  VNTZipperArchive& operator=(const VNTZipperArchive&) = delete;
  ~VNTZipperArchive() { close(); }

  // Writes the directory and closes. A new archive, written under a temporary
  // name, then takes its real name; when anything failed it is removed and
  // whatever held the real name stays as it was. True when the archive was
  // closed already or is complete now.
  bool close() {
    if (!zip) return true;
    bool ok = zipClose(zip, nullptr) == ZIP_OK && !stream->failed();
    zip = nullptr;
    if (ok && entries > 0xFFFF) ok = parcelkit::addZip64End(temporary.empty() ? path : temporary, entries);
    if (temporary.empty()) return ok;
    if (ok) ok = mayReplace(path) && platform::moveFileReplacing(temporary, path) == platform::kErrorSuccess;
    if (!ok) platform::deleteFile(temporary);
    temporary.clear();
    return ok;
  }

  // Closes without giving a new archive its name: the work is dropped.
  void abandon() {
    if (!zip) return;
    zipClose(zip, nullptr);
    zip = nullptr;
    if (!temporary.empty()) platform::deleteFile(temporary);
    temporary.clear();
  }

  // A file that another holder keeps without sharing is neither written into
  // nor replaced.
  static bool mayReplace(const std::string& path) {
    platform::File probe;
    return probe.open(path, platform::FileAccess::read, platform::FileShare::readWrite,
                      platform::FileDisposition::openExisting,
                      platform::FileLinks::noFollow) != platform::kErrorSharingViolation;
  }

  std::unique_ptr<parcelkit::ArchiveStream> stream;  // the file behind minizip
  zipFile zip = nullptr;                             // null once closed
  std::string path;                                  // the archive's name
  std::string temporary;          // the name a new archive is written under until it is complete
  std::uint64_t entries = 0;      // entries in the directory
  std::unique_ptr<char[]> block;  // the read block, made at the first add
  // The archive file itself, which must never be added to itself: it would
  // grow as fast as it is read, without end.
  platform::FileIdentity identity;
};

// The share of the open archive of one zipper.
struct VNTZipperState {
  std::shared_ptr<VNTZipperArchive> archive;
  unsigned workers = 1;  // threads that deflate the entries of a list; 1: the calling thread alone
};

namespace parcelkit {
std::atomic<std::size_t> zipWorkersInFlightBytes{32 * 1024 * 1024};
}

VNTZipper::VNTZipper() : _state(new VNTZipperState) {}

VNTZipper::VNTZipper(VNTString archive, bool append) : VNTZipper() {
  if (!parcelkit::isEmpty(archive)) openZip(archive, append);
}

VNTZipper::VNTZipper(const VNTZipper& other) : _state(new VNTZipperState(*other._state)) {}

VNTZipper& VNTZipper::operator=(const VNTZipper& other) {
  if (this != &other) *_state = *other._state;
  return *this;
}

// The last holder's share closes the archive.
VNTZipper::~VNTZipper() { delete _state; }

namespace {

// Opens a new file for the archive under a temporary name beside `path`,
// ".NAME.PID.N.part" as extraction names its own, with access no wider than
// `model`'s when one is given.
platform::Win32Error createTemporaryBeside(const std::string& path, platform::File& file,
                                           std::string& temporary, const platform::File* model) {
  static std::atomic<unsigned> counter{0};
  const std::string::size_type slash = parcelkit::lastSeparator(path);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  platform::Win32Error made = platform::kErrorFileExists;
  for (int attempt = 0; attempt < 100 && made == platform::kErrorFileExists; ++attempt) {
    temporary = folder + "." + base.substr(0, 200) + "." + std::to_string(platform::currentProcessId()) + "." +
                std::to_string(counter++) + ".part";
    made = file.createNew(temporary, model);
  }
  return made;
}

// openZip, with the access of a new archive bounded by `model` when given.
bool openArchive(VNTZipperState& state, const std::string& path, bool append, const platform::File* model);

// Adds the open `source` as the entry `name`; `read` receives the bytes read.
bool addSource(VNTZipperArchive& archive, platform::File& source, const std::string& name,
               std::uint64_t& read);

// addFilesToZip's paths, deflated by `workers` threads and written in order.
bool addPathsWithWorkers(VNTZipperArchive& archive, const std::vector<std::string>& paths, unsigned workers);

}  // namespace

bool VNTZipper::openZip(VNTString archive, bool append) {
  _state->archive.reset();
  std::string path;
  if (parcelkit::isEmpty(archive) || !parcelkit::fromCaller(archive, path)) return false;
  return openArchive(*_state, path, append, nullptr);
}

namespace {

bool openArchive(VNTZipperState& state, const std::string& path, bool append, const platform::File* model) {
  platform::File file;
  // Nothing is written through a link at the archive's name. Appending opens
  // the existing file itself, which must be an ordinary file; a new archive is
  // written under a temporary name and takes the real one at closeZip.
  if (append) {
    const platform::Win32Error existing =
        file.open(path, platform::FileAccess::readWrite, platform::FileShare::none,
                  platform::FileDisposition::openExisting, platform::FileLinks::noFollow);
    if (existing == platform::kErrorSharingViolation || existing == platform::kErrorCantResolveFilename) {
      return false;
    }
    if (existing == platform::kErrorSuccess && !file.isRegularFile()) return false;
    // A file that cannot be opened is replaced by a new archive.
    append = existing == platform::kErrorSuccess;
  }
  auto opened = std::make_shared<VNTZipperArchive>();
  opened->path = path;
  if (!append) {
    if (!VNTZipperArchive::mayReplace(path) ||
        createTemporaryBeside(path, file, opened->temporary, model) != platform::kErrorSuccess) {
      return false;
    }
  }
  if (file.identity(opened->identity) == platform::kErrorSuccess) {
    opened->stream.reset(new parcelkit::ArchiveStream(std::move(file)));
    zlib_filefunc64_def functions = opened->stream->fileFunctions();
    opened->zip = zipOpen2_64(path.c_str(), append ? APPEND_STATUS_CREATEAFTER : APPEND_STATUS_CREATE,
                              nullptr, &functions);
  }
  if (!opened->zip) {
    if (!opened->temporary.empty()) platform::deleteFile(opened->temporary);
    return false;
  }
  state.archive = std::move(opened);
  return true;
}

}  // namespace

bool VNTZipper::closeZip() {
  if (!_state->archive) return true;
  const bool closed = _state->archive->close();
  _state->archive.reset();
  return closed;
}

bool VNTZipper::addFileToZip(VNTString path) {
  if (!_state->archive || !_state->archive->zip) return false;
  std::string sourcePath, name;
  if (!parcelkit::fromCaller(path, sourcePath) || !entryNameOf(sourcePath, name) ||
      readsAsPathElsewhere(name)) {
    return false;
  }

  platform::File source;
  if (source.open(sourcePath, platform::FileAccess::read, platform::FileShare::readWrite,
                  platform::FileDisposition::openExisting) != platform::kErrorSuccess) {
    return false;
  }
  std::uint64_t read = 0;
  return addSource(*_state->archive, source, name, read);
}

namespace {

bool addSource(VNTZipperArchive& archive, platform::File& source, const std::string& name,
               std::uint64_t& read) {
  read = 0;
  // Devices, FIFOs and sockets have no end, or none that comes.
  if (!source.isRegularFile()) return false;
  platform::FileIdentity identity;
  if (source.identity(identity) == platform::kErrorSuccess && identity == archive.identity) return false;
  std::uint64_t size = 0;
  if (source.size(size) != platform::kErrorSuccess) return false;
  if (!archive.block) archive.block.reset(new (std::nothrow) char[kBlockSize]);
  if (!archive.block) return false;
  const zip_fileinfo info = entryInfoOf(source);
  const bool utf8 = isUtf8BeyondAscii(name);
  zipFile zip = archive.zip;
  // The entry is opened raw: its deflate data is made here (EntryDeflater),
  // where pieces that do not compress are only stored, and handed to the
  // library as it is.
  if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                              nullptr, 0, utf8 ? kMadeOnNtfs : 0, utf8 ? kUtf8NameFlag : 0,
                              size >= kZip64From ? 1 : 0) != ZIP_OK) {
    source.close();
    zipCloseFileInZip(zip);
    return false;
  }
  char* block = archive.block.get();
  parcelkit::EntryDeflater deflater(
      [](void* context, const unsigned char* data, std::size_t size) {
        return zipWriteInFileInZip(static_cast<zipFile>(context), data, static_cast<unsigned>(size)) == ZIP_OK;
      },
      zip);
  bool ok = true;
  for (;;) {
    std::size_t got = 0;
    if (source.read(block, kBlockSize, got) != platform::kErrorSuccess) {
      ok = false;
      break;
    }
    if (got == 0) break;
    read += got;
    if (!deflater.write(reinterpret_cast<const unsigned char*>(block), got)) {
      ok = false;
      break;
    }
  }
  // The source stays open for the caller: zipFileAndDeleteOrig deletes by it.
  // The deflate stream is ended even after a failure, so that the entry the
  // directory lists is readable as far as it goes.
  if (!deflater.finish()) ok = false;
  // Closing the entry writes its sizes and CRC; it fails, for one, when the
  // data outgrew what the entry's fields can hold.
  if (zipCloseFileInZipRaw64(zip, deflater.size(), deflater.crc()) == ZIP_OK) {
    ++archive.entries;  // in the directory now
  } else {
    ok = false;
  }
  return ok;
}

// One entry deflated ahead of its turn.
struct AheadEntry {
  enum Outcome { refused, partial, whole };
  Outcome outcome = refused;  // refused: nothing is added, and the list stops there
  std::string name;
  zip_fileinfo info;
  bool utf8 = false;
  bool zip64 = false;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // deflated bytes
  std::unique_ptr<parcelkit::SpillBuffer> data;
};

// The work of addSource up to the archive: the same checks, the same entry
// record and the same deflate stream, read in the same blocks, so that the
// archive is byte for byte what the calling thread alone writes.
void deflateAhead(const VNTZipperArchive& archive, const std::string& sourcePath,
                  parcelkit::SpillBudget& budget, AheadEntry& entry) {
  if (sourcePath.empty() || !entryNameOf(sourcePath, entry.name) || readsAsPathElsewhere(entry.name)) return;
  platform::File source;
  if (source.open(sourcePath, platform::FileAccess::read, platform::FileShare::readWrite,
                  platform::FileDisposition::openExisting) != platform::kErrorSuccess ||
      !source.isRegularFile()) {
    return;
  }
  platform::FileIdentity identity;
  if (source.identity(identity) == platform::kErrorSuccess && identity == archive.identity) return;
  std::uint64_t size = 0;
  if (source.size(size) != platform::kErrorSuccess) return;
  std::unique_ptr<char[]> block(new (std::nothrow) char[kBlockSize]);
  if (!block) return;
  entry.info = entryInfoOf(source);
  entry.utf8 = isUtf8BeyondAscii(entry.name);
  entry.zip64 = size >= kZip64From;
  // The temporary file is readable by no more than the source is.
  const std::string& beside = archive.temporary.empty() ? archive.path : archive.temporary;
  entry.data.reset(new parcelkit::SpillBuffer(budget, [&](platform::File& file, std::string& name) {
    return createTemporaryBeside(beside, file, name, &source);
  }));
  parcelkit::EntryDeflater deflater(
      [](void* context, const unsigned char* data, std::size_t size) {
        return static_cast<parcelkit::SpillBuffer*>(context)->write(data, size);
      },
      entry.data.get());
  bool ok = true;
  for (;;) {
    std::size_t got = 0;
    if (source.read(block.get(), kBlockSize, got) != platform::kErrorSuccess) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (!deflater.write(reinterpret_cast<const unsigned char*>(block.get()), got)) {
      ok = false;
      break;
    }
  }
  if (!deflater.finish()) ok = false;
  entry.crc = deflater.crc();
  entry.size = deflater.size();
  entry.outcome = ok ? AheadEntry::whole : AheadEntry::partial;
}

// Writes one deflated entry into the archive, as addSource does.
bool writeAhead(VNTZipperArchive& archive, AheadEntry& entry) {
  zipFile zip = archive.zip;
  if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &entry.info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                              nullptr, 0, entry.utf8 ? kMadeOnNtfs : 0, entry.utf8 ? kUtf8NameFlag : 0,
                              entry.zip64 ? 1 : 0) != ZIP_OK) {
    zipCloseFileInZip(zip);
    return false;
  }
  // A partial entry is written as far as it was read, as addSource leaves it.
  bool ok = entry.outcome == AheadEntry::whole;
  const bool replayed = entry.data->replay(
      [](void* context, const unsigned char* data, std::size_t size) {
        return zipWriteInFileInZip(static_cast<zipFile>(context), data, static_cast<unsigned>(size)) == ZIP_OK;
      },
      zip);
  if (!replayed) ok = false;
  if (zipCloseFileInZipRaw64(zip, entry.size, entry.crc) == ZIP_OK) {
    ++archive.entries;
  } else {
    ok = false;
  }
  return ok;
}

bool addPathsWithWorkers(VNTZipperArchive& archive, const std::vector<std::string>& paths, unsigned workers) {
  std::vector<AheadEntry> entries;
  try {
    entries.resize(paths.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  // One entry is written while the workers deflate the next ones, up to
  // kEntriesAheadPerWorker per worker ahead of it, so that a worker that
  // finished a small entry need not wait while another deflates a large one.
  // What they all hold in memory comes out of one budget; the rest waits in
  // temporary files, and while kSpilledEntriesWaiting of them wait no entry
  // starts (at most one more per worker is under way). An entry after the one
  // being written is only taken once that one has been, so the one being
  // written always finishes.
  const std::size_t window = std::size_t(workers) * kEntriesAheadPerWorker;
  parcelkit::SpillBudget budget(parcelkit::zipWorkersInFlightBytes.load());
  const VNTZipperArchive& reading = archive;
  std::atomic<std::size_t> spilledWaiting{0};
  parcelkit::OrderedWorkers pool(
      paths.size(), workers, window,
      [&](std::size_t item) {
        deflateAhead(reading, paths[item], budget, entries[item]);
        if (entries[item].data && entries[item].data->spilled()) ++spilledWaiting;
      },
      parcelkit::OrderedWorkers::kAllOffered, nullptr,
      [&] { return spilledWaiting.load() < kSpilledEntriesWaiting; });
  if (pool.threads() == 0) {
    // No thread could be started: the calling thread does the work itself.
    for (std::size_t i = 0; i < paths.size(); ++i) {
      deflateAhead(reading, paths[i], budget, entries[i]);
      if (entries[i].outcome == AheadEntry::refused) return false;
      const bool written = writeAhead(archive, entries[i]);
      entries[i].data.reset();
      if (!written) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    pool.waitFor(i);
    if (entries[i].outcome == AheadEntry::refused) return false;
    const bool written = writeAhead(archive, entries[i]);
    if (entries[i].data && entries[i].data->spilled()) --spilledWaiting;
    entries[i].data.reset();  // its memory or temporary file goes before the next entry starts
    pool.release(i);
    if (!written) return false;
  }
  return true;
}

}  // namespace

void VNTZipper::setWorkers(unsigned workers) { _state->workers = workers == 0 ? 1 : workers; }

bool VNTZipper::addFilesToZip(VNTSmrPtr<VNTValSlist<VNTString>> files) {
  if (files.IsNull()) return false;
  if (_state->workers > 1 && _state->archive && _state->archive->zip) {
    std::vector<std::string> paths;
    try {
      VNTValSlist<VNTString>::Cursor cursor(*files);
      while (cursor.next()) {
        const VNTString& path = cursor.value();
        if (parcelkit::isEmpty(path)) continue;
        std::string converted;
        // A path the caller's text cannot give stops the list there, as addFileToZip would.
        const bool usable = parcelkit::fromCaller(path, converted);
        paths.push_back(usable ? converted : std::string());
        if (!usable) break;
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (paths.empty()) return false;
    return addPathsWithWorkers(*_state->archive, paths, _state->workers);
  }
  bool added = false;
  VNTValSlist<VNTString>::Cursor cursor(*files);
  while (cursor.next()) {
    const VNTString& path = cursor.value();
    if (parcelkit::isEmpty(path)) continue;
    if (!addFileToZip(path)) return false;
    added = true;
  }
  return added;
}

bool VNTZipper::zipFileAndDeleteOrig(const VNTString& path) {
  try {
    std::string sourcePath, name;
    if (parcelkit::isEmpty(path) || !parcelkit::fromCaller(path, sourcePath) || !entryNameOf(sourcePath, name) ||
        readsAsPathElsewhere(name)) {
      return false;
    }
    // The source is opened once, as itself: a link planted at its name is
    // refused, and what was opened is what is checked, archived and removed.
    // A source that cannot be read is found out before anything is written.
    platform::File source;
    if (source.open(sourcePath, platform::FileAccess::read, platform::FileShare::readWrite,
                    platform::FileDisposition::openExisting, platform::FileLinks::noFollow) != platform::kErrorSuccess ||
        !source.isRegularFile()) {
      return false;
    }
    // The archive is never readable by more than the source is.
    VNTZipper zipper;
    if (!openArchive(*zipper._state, sourcePath + ".zip", false, &source)) return false;
    std::uint64_t archived = 0;
    if (!addSource(*zipper._state->archive, source, name, archived)) {
      // An archive without the whole source never takes the name: an older
      // archive of that name stays as it was.
      zipper._state->archive->abandon();
      return false;
    }
    // The source goes only once its archive is complete under its name, and
    // only while its name still holds just what was archived: a file made
    // anew at that name, or data written after the reading, stays (false).
    if (!zipper.closeZip()) return false;
    return platform::deleteFileIfSame(sourcePath, source, archived) != platform::kErrorFileExists;
  } catch (...) {
    return false;
  }
}
