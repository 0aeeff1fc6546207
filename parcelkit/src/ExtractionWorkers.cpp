#include "ExtractionWorkers.h"

#include <utility>

namespace parcelkit {

namespace {

// Entries handed over ahead of the one the calling thread waits for: enough
// that the other workers keep busy with small files while one writes a large
// entry (tens of milliseconds, hundreds of small files). An entry waiting
// holds only its place and its records.
constexpr std::size_t kAheadPerWorker = 256;
// Files up to this size go to one worker with the others of their folder;
// larger ones are worth a worker of their own.
constexpr std::uint64_t kSmallFile = 256 * 1024;

void lowerTo(std::atomic<std::size_t>& value, std::size_t item) {
  std::size_t seen = value.load();
  while (item < seen && !value.compare_exchange_weak(seen, item)) {
  }
}

}  // namespace

ExtractionWorkers::ExtractionWorkers(platform::File& archive, const platform::MappedFile* map, std::string root,
                                     platform::FileLinks links, std::size_t entries, unsigned workers)
    : archive_(archive),
      map_(map),
      passed_(map),
      root_(std::move(root)),
      links_(links),
      window_(std::size_t(workers) * kAheadPerWorker),
      slots_(window_),
      joins_(window_, 0) {
  pool_.reset(new OrderedWorkers(
      entries, workers, window_, [this](std::size_t item) { write(item); }, 0,
      [this](std::size_t item) { return joins_[item % window_] != 0; }));
}

ExtractionWorkers::~ExtractionWorkers() { pool_->stop(); }

void ExtractionWorkers::add(Entry entry) {
  const bool small = entry.write && entry.data.uncompressedSize <= kSmallFile;
  joins_[added_ % window_] = small && lastSmall_ && entry.place.folder == lastFolder_;
  lastSmall_ = small;
  if (small) lastFolder_ = entry.place.folder;
  slots_[added_ % window_] = std::move(entry);
  pool_->offer(++added_);
}

bool ExtractionWorkers::finishOldest() {
  const std::size_t item = finished_;
  pool_->waitFor(item);
  Entry& entry = slots_[item % window_];
  entry.log.logKept();
  if (entry.failed) {
    lowerTo(failedAt_, item);
    pool_->stop();
    return false;
  }
  if (entry.write) passed_.passed(entry.data.start + entry.data.compressedSize);
  entry = Entry();
  ++finished_;
  pool_->release(item);
  return true;
}

void ExtractionWorkers::write(std::size_t item) {
  Entry& entry = slots_[item % window_];
  // Entries are taken in order, so every entry before a failed one has started.
  if (!entry.write || entry.failed || failedAt_.load() < item) return;
  platform::Win32Error error = platform::kErrorSuccess;
  std::unique_ptr<platform::ConfinedFolder> tree = takeFolder(error);
  if (!tree || (error = tree->makeFolders(entry.place.folder)) != platform::kErrorSuccess) {
    logFolderError(entry.place.target, error, entry.log);
    entry.failed = true;
  } else {
    entry.failed = !writeEntryFile(archive_, map_, *tree, entry.place, entry.data, entry.log);
  }
  if (tree) giveBack(std::move(tree));
  if (entry.failed) lowerTo(failedAt_, item);
}

std::unique_ptr<platform::ConfinedFolder> ExtractionWorkers::takeFolder(platform::Win32Error& error) {
  {
    std::lock_guard<std::mutex> lock(foldersLock_);
    if (!folders_.empty()) {
      std::unique_ptr<platform::ConfinedFolder> folder = std::move(folders_.back());
      folders_.pop_back();
      return folder;
    }
  }
  std::unique_ptr<platform::ConfinedFolder> folder(new platform::ConfinedFolder);
  error = folder->open(root_, links_);
  if (error != platform::kErrorSuccess) return nullptr;
  return folder;
}

void ExtractionWorkers::giveBack(std::unique_ptr<platform::ConfinedFolder> folder) {
  std::lock_guard<std::mutex> lock(foldersLock_);
  folders_.push_back(std::move(folder));
}

}  // namespace parcelkit
