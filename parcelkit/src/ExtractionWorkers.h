// Worker threads that write the files of an extraction. The calling thread
// walks the archive in entry order: it reads each entry, refuses or places it,
// makes its folders and finds its data (all that touches the zip library, the
// folder tree it created and the order of entries), then hands the entry over.
// A worker owns the entry from there: it opens the file, not yet at its name,
// inflates the data through a reader of its own (the archive is read at
// offsets, which threads may do at once), verifies length and CRC, and commits
// the file under its name. The calling thread takes the entries back in order and
// logs their records, so the log reads as with one thread.
//
// After an entry fails no later entry starts; those under way finish whole
// (or leave nothing), as each file takes its name only when it is whole.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EntryExtraction.h"
#include "EntryLog.h"
#include "OrderedWorkers.h"
#include "ViewRelease.h"
#include "platform/confined_folder.h"
#include "platform/file.h"

namespace parcelkit {

class ExtractionWorkers {
 public:
  // One entry as the calling thread hands it over.
  struct Entry {
    EntryLog log{EntryLog::When::later};
    bool failed = false;  // the entry cannot be extracted: the extraction stops there
    bool write = false;   // a file to write (false for a folder entry)
    EntryPlace place;
    EntryData data;
  };

  // `root` is the target folder, opened by each worker as the calling thread
  // opened it (`links`); `entries` bounds the entries handed over.
  ExtractionWorkers(platform::File& archive, const platform::MappedFile* map, std::string root,
                    platform::FileLinks links, std::size_t entries, unsigned workers);
  // Lets the entries under way finish.
  ~ExtractionWorkers();
  ExtractionWorkers(const ExtractionWorkers&) = delete;
  ExtractionWorkers& operator=(const ExtractionWorkers&) = delete;

  // How many threads run; 0 when none could be started.
  std::size_t threads() const { return pool_->threads(); }
  // Whether another entry may be handed over before the oldest is finished.
  bool hasRoom() const { return added_ < finished_ + window_; }
  // The last entry to take back when there is no room: a batch, so that the
  // calling thread wakes once for many entries rather than for each.
  std::size_t batchEnd() const { return std::min(finished_ + window_ / 8, added_) - 1; }
  // Waits until the entries through `item` are finished, without taking them back.
  void waitThrough(std::size_t item) { pool_->waitFor(item); }
  std::size_t added() const { return added_; }
  std::size_t finished() const { return finished_; }
  void add(Entry entry);
  // Waits for the oldest entry handed over and not yet finished and logs its
  // records. False when it failed: then no later entry starts.
  bool finishOldest();

 private:
  void write(std::size_t item);
  std::unique_ptr<platform::ConfinedFolder> takeFolder(platform::Win32Error& error);
  void giveBack(std::unique_ptr<platform::ConfinedFolder> folder);

  platform::File& archive_;
  const platform::MappedFile* map_;
  ViewRelease passed_;  // the calling thread's, as it takes entries back
  const std::string root_;
  const platform::FileLinks links_;
  const std::size_t window_;
  std::vector<Entry> slots_;  // the entry of item i at i % window_
  // Whether item i's file goes with the item before it to one worker (at i %
  // window_): small files of one folder, so that two workers seldom create
  // and rename names in one folder at once, which the system does in turn.
  std::vector<char> joins_;
  std::string lastFolder_;  // the folder of the entry added last, when it was a small file
  bool lastSmall_ = false;
  std::size_t added_ = 0;
  std::size_t finished_ = 0;
  // The first entry that failed on a worker; entries after it do not start.
  std::atomic<std::size_t> failedAt_{static_cast<std::size_t>(-1)};
  // Each worker's view of the target tree, kept from entry to entry so that
  // the files of one folder do not walk the tree again.
  std::mutex foldersLock_;
  std::vector<std::unique_ptr<platform::ConfinedFolder>> folders_;
  std::unique_ptr<OrderedWorkers> pool_;  // last: its threads stop before the rest goes
};

}  // namespace parcelkit
