#include "EntryExtraction.h"

#include <algorithm>

#include "EntryPath.h"
#include "EntryTime.h"
#include "RawEntryReader.h"
#include "Zip64Sizes.h"
#include "platform/coalescing_writer.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace parcelkit {

namespace {

// Extraction streams each entry through pieces of this size, gathered into
// writes of kWriteSize: large enough that the inflater and the system are
// called seldom, small enough to keep memory bounded.
constexpr unsigned kReadSize = 64 * 1024;
constexpr std::size_t kWriteSize = 4 * kReadSize;
// Data held whole is written in pieces of this size.
constexpr std::size_t kWholeWrite = 1024 * 1024;

// Room on the disk is set aside ahead of the writes of an entry of this size
// or more, a step at a time: the file system then finds blocks for a range
// at once rather than one block per write. A step bounds what an entry that
// declares more than its data holds can take before it fails.
constexpr std::uint64_t kReserveFrom = 256 * 1024;
constexpr std::uint64_t kReserveStep = 8 * 1024 * 1024;

class SpaceAhead {
 public:
  SpaceAhead(platform::File& out, std::uint64_t declared) : out_(out), declared_(declared) {}
  // Makes sure room is set aside up to `end` (within the declared size).
  void cover(std::uint64_t end) {
    if (end <= reserved_ || reserved_ >= declared_ || declared_ < kReserveFrom) return;
    const std::uint64_t upTo = std::min(declared_, std::max(end, reserved_ + kReserveStep));
    // A hint: a file system that cannot set room aside still takes the writes.
    (void)out_.reserveSpace(reserved_, upTo - reserved_);
    reserved_ = upTo;
  }

 private:
  platform::File& out_;
  std::uint64_t declared_;
  std::uint64_t reserved_ = 0;
};

void logWriteError(const std::string& target, platform::Win32Error error, EntryLog& log) {
  log.record("NDU: ", "Write error on " + target + ", error " + std::to_string(error));
}

// Whether the entry was made on a Unix system (host 3 in "version made by")
// with an execute bit in its mode (the high half of the external attributes):
// installers unpack programs, and Info-ZIP and bsdtar keep that bit.
bool isUnixExecutable(const UZ_FileInfo& info) {
  constexpr unsigned long kUnixHost = 3;
  return ((info.version >> 8) & 0xFFu) == kUnixHost && ((info.externalAttributes >> 16) & 0111u) != 0;
}

// Opens the file, not yet at its name, in the folder `tree` entered last.
bool openTarget(platform::ConfinedFolder& tree, const EntryPlace& place, const EntryData& data,
                platform::File& out, std::string& temporary, EntryLog& log) {
  if (platform::Win32Error e = tree.createTemporary(place.base, out, temporary, data.executable)) {
    logWriteError(place.target, e, log);
    return false;
  }
  return true;
}

// Inflates the data into `out`; true only with exactly the declared length and CRC.
bool copyAndVerify(RawEntryReader& reader, const platform::MappedFile* map, platform::File& out,
                   const EntryPlace& place, const EntryData& data, EntryLog& log) {
  bool tooLong = false;
  std::uint64_t extracted = 0;
  std::size_t restSize = 0;
  bool counted = false;
  if (const unsigned char* rest = reader.takeRest(restSize, counted)) {
    // The data is in memory already (inflated whole, or stored in the
    // archive's view): written from there, without copying it through a
    // buffer. The view's pages of a large entry go once written; those of
    // smaller ones go with the walk's (ViewRelease), a few megabytes at a
    // time, as each release costs a call and, with workers, the other
    // threads' address translations.
    extracted = restSize;
    tooLong = extracted > data.uncompressedSize;
    const bool releaseWritten = restSize > kWholeWrite && map && map->bytesAt(data.start, restSize) == rest;
    SpaceAhead room(out, restSize);
    for (std::size_t at = 0; !tooLong && at < restSize;) {
      const std::size_t piece = std::min<std::size_t>(restSize - at, kWholeWrite);
      if (!counted) reader.countCrc(rest + at, piece);
      room.cover(at + piece);
      std::size_t written = 0;
      if (platform::Win32Error e = out.write(rest + at, piece, written)) {
        logWriteError(place.target, e, log);
        return false;
      }
      if (releaseWritten) map->release(data.start + at, piece);
      at += piece;
    }
  } else {
    platform::CoalescingWriter writer(out, kWriteSize);
    SpaceAhead room(out, data.uncompressedSize);
    for (;;) {
      room.cover(extracted + kWriteSize);
      char* space = nullptr;
      if (platform::Win32Error e = writer.reserve(kReadSize, space)) {
        logWriteError(place.target, e, log);
        return false;
      }
      const int n = reader.read(space, kReadSize);
      if (n == 0) break;
      if (n < 0) {
        log.record("NDU: ", "Read error in " + place.name);
        return false;
      }
      extracted += static_cast<std::uint64_t>(n);
      // Never more than the directory declares: data that runs on is damage.
      if (extracted > data.uncompressedSize) {
        tooLong = true;
        break;
      }
      writer.commit(static_cast<std::size_t>(n));
    }
    if (platform::Win32Error e = writer.flush()) {
      logWriteError(place.target, e, log);
      return false;
    }
  }
  if (tooLong || extracted != data.uncompressedSize) {
    log.record("NDU: ", "Length mismatch in " + place.name);
    return false;
  }
  if (reader.crc() != data.crc) {
    log.record("NDU: ", "CRC mismatch in " + place.name);
    return false;
  }
  return true;
}

// Stamps the file and gives it the entry's name; `ok` says whether the data was
// whole. A file not committed is removed.
bool commit(platform::ConfinedFolder& tree, const EntryPlace& place, const EntryData& data, platform::File& out,
            const std::string& temporary, bool ok, EntryLog& log) {
  if (!ok) {
    tree.discardFile(out, temporary);
    return false;
  }
  if (data.timed) stampFileTime(out, data.modified);
  if (platform::Win32Error e = tree.commitFile(out, temporary, place.base)) {
    logWriteError(place.target, e, log);
    return false;
  }
  return true;
}

// Names the entry's folder and file below the target.
void splitRelative(const std::string& name, std::string& folder, std::string& base) {
  const std::string::size_type slash = name.rfind(platform::kPathSeparator);
  folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
  base = slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool placeEntry(const UZ_FileInfo& info, const std::string& entryName, const std::string& folder, bool flatten,
                EntryPlace& place, EntryLog& log) {
  place.name = entryName;
  if (!isConfinedEntryName(place.name)) {
    log.record("NDU: ", "Refused entry outside the target folder: " + place.name);
    return false;
  }
  if (!info.isFolder) {
    if (flatten) place.name = fileNamePart(place.name);
    if ((info.compressionMethod != 0 && info.compressionMethod != Z_DEFLATED) || (info.flag & 1u)) {
      log.record("NDU: ", "Unsupported compression method or encryption: " + place.name);
      return false;
    }
  }
  place.target = joinPath(folder, place.name);
  if (platform::utf16Length(place.target) > kMaxPath) {
    log.record("NDU: ", "Target path is longer than 259 characters: " + place.target);
    return false;
  }
  if (info.isFolder) {
    place.folder = place.name;
    place.base.clear();
  } else {
    splitRelative(place.name, place.folder, place.base);
  }
  return true;
}

bool locateEntryData(unzFile zip, const UZ_FileInfo& info, std::uint64_t knownStart, EntryTimes& times,
                     const EntryPlace& place, EntryData& data, EntryLog& log) {
  unz_file_info64 entry;
  if (unzGetCurrentFileInfo64(zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    log.record("NDU: ", "Read error in " + place.name);
    return false;
  }
  // The zip library checks the local header against the directory as it opens
  // the entry raw; the data is then read from the archive file and inflated
  // by RawEntryReader, straight into the write buffer: the library would copy
  // every byte once more, and stop at 4 GiB.
  int method = static_cast<int>(entry.compression_method), level = 0;
  data.start = knownStart;
  if (!applyZip64Sizes(zip, entry) ||
      (data.start == 0 && unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)) {
    log.record("NDU: ", "Read error in " + place.name);
    return false;
  }
  if (data.start == 0) {
    data.start = unzGetCurrentFileZStreamPos64(zip);
    unzCloseCurrentFile(zip);
  }
  data.compressedSize = entry.compressed_size;
  data.uncompressedSize = entry.uncompressed_size;
  data.method = method;
  data.crc = static_cast<std::uint32_t>(entry.crc);
  data.timed = times.toUtc(info.dosDate, data.modified);
  data.executable = isUnixExecutable(info);
  return true;
}

bool writeEntryFile(platform::File& archive, const platform::MappedFile* map, platform::ConfinedFolder& tree,
                    const EntryPlace& place, const EntryData& data, EntryLog& log) {
  RawEntryReader reader(archive, data.start, data.compressedSize, data.method, data.uncompressedSize, map);
  // The data goes to a new file not yet at its name; it takes the entry's name
  // only when it is complete and intact, so a failure keeps the old file.
  platform::File out;
  std::string temporary;
  if (!openTarget(tree, place, data, out, temporary, log)) return false;
  const bool whole = copyAndVerify(reader, map, out, place, data, log);
  return commit(tree, place, data, out, temporary, whole, log);
}

void logFolderError(const std::string& target, platform::Win32Error error, EntryLog& log) {
  log.record("NDU: ", (error == platform::kErrorCantResolveFilename ? "Refused a link or file where a folder belongs: "
                                                                    : "Cannot create the folder of ") +
                          target);
}

}  // namespace parcelkit
