// The steps that extract one entry, in their order: refuse what must not be
// extracted and place the rest below the target; find the entry's data in the
// archive (the zip library's part, on the thread that owns the archive
// reader); then write the file: open it, not yet at its name, copy and
// verify the data, commit it under its name. Writing needs only the archive
// file, read at offsets, so a worker thread can do it with a reader of its own.
#pragma once

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "EntryLog.h"
#include "EntryTime.h"
#include "parcelkit/UZ_FileInfo.h"
#include "platform/confined_folder.h"
#include "platform/file.h"
#include "platform/file_times.h"
#include "platform/mapped_file.h"

namespace parcelkit {

// The longest path the unzipper composes or keeps (MAX_PATH less its terminator).
constexpr std::size_t kMaxPath = 259;

// Where an entry lands below the target folder.
struct EntryPlace {
  std::string name;    // the entry's name as extracted (its bare name when flattened)
  std::string target;  // the full path, as the log shows it
  std::string folder;  // the folder to enter below the target; a folder entry's whole name
  std::string base;    // the file's name in that folder; empty for a folder entry
};

// The entry's data as the directory and its local header locate it.
struct EntryData {
  std::uint64_t start = 0;  // archive offset of the first data byte
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  int method = 0;
  std::uint32_t crc = 0;
  // The entry's time as UTC, converted where the entry was located (the
  // conversion reads the time zone, which threads must not do at once).
  bool timed = false;
  platform::FileTime modified;
  bool executable = false;
};

// False (logged) for a name that leaves `folder`, an unsupported method or
// encryption, or a path longer than kMaxPath; else where the entry lands.
bool placeEntry(const UZ_FileInfo& info, const std::string& entryName, const std::string& folder, bool flatten,
                EntryPlace& place, EntryLog& log);

// Reads the current entry's record and checks its local header; false (logged)
// when either cannot be read. A non-zero `knownStart` is where the data starts
// as a check of the same local header found it before: the header is not read
// again. `times` converts the entry's time.
bool locateEntryData(unzFile zip, const UZ_FileInfo& info, std::uint64_t knownStart, EntryTimes& times,
                     const EntryPlace& place, EntryData& data, EntryLog& log);

// Writes the file into the folder `tree` entered last: a temporary that takes
// the entry's name only with exactly the declared length and CRC. On failure
// (logged) no temporary is left and an older file of that name stays. The
// data comes from `map` (the archive's view, may be null) where it holds it.
bool writeEntryFile(platform::File& archive, const platform::MappedFile* map, platform::ConfinedFolder& tree,
                    const EntryPlace& place, const EntryData& data, EntryLog& log);

// A folder that could not be made or entered.
void logFolderError(const std::string& target, platform::Win32Error error, EntryLog& log);

}  // namespace parcelkit
