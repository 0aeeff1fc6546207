/*
 * Finds why a file failed to open as a zip archive by checking in turn its attributes (missing,
 * unreadable, a folder), its size (empty), then its first four bytes and up to its last 65557. An
 * end record anywhere in that tail means the central directory is damaged; a local header at the
 * start without one means the file was cut short; neither means it is no zip at all.
 */
#include "archive_diagnosis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/win32_error.h"

namespace parcelkit_tool {
namespace {

// The end-of-central-directory record: 22 bytes and a comment of at most 65535.
constexpr std::uint64_t kEndRecordSearch = 22 + 65535;
constexpr char kLocalHeader[4] = {'P', 'K', 3, 4};
constexpr char kEndRecord[4] = {'P', 'K', 5, 6};

std::string systemText(platform::Win32Error error) {
  std::string text;
  if (!platform::systemMessage(error, text)) return "error " + std::to_string(error);
  // Trailing line breaks, spaces and full stops come off so the message fits inside the caller's
  // phrase.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

bool readAt(platform::File& file, std::uint64_t offset, std::vector<char>& bytes) {
  std::size_t got = 0;
  if (file.readAt(offset, bytes.data(), bytes.size(), got) != platform::kErrorSuccess) return false;
  // A short read near the end shrinks the vector, so the checks below see only bytes actually
  // read.
  bytes.resize(got);
  return true;
}

}  // namespace

std::string describeOpenFailure(const std::string& path) {
  std::uint32_t attributes = 0;
  platform::Win32Error error = platform::fileAttributes(path, attributes);
  if (error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound) return "no such file";
  if (error != platform::kErrorSuccess) return "cannot be read: " + systemText(error);
  if (attributes & platform::kFileAttributeDirectory) return "a folder, not a zip archive";

  platform::File file;
  error = file.open(path, platform::FileAccess::read, platform::FileShare::readWrite,
                    platform::FileDisposition::openExisting);
  std::uint64_t size = 0;
  if (error == platform::kErrorSuccess) error = file.size(size);
  if (error != platform::kErrorSuccess) return "cannot be read: " + systemText(error);
  if (size == 0) return "an empty file, not a zip archive";

  std::vector<char> head(4);
  // A 100-byte file is read whole from offset 0; anything over 65557 bytes gives just its last
  // 65557.
  std::vector<char> tail(static_cast<std::size_t>(std::min(size, kEndRecordSearch)));
  if (!readAt(file, 0, head) || !readAt(file, size - tail.size(), tail)) {
    return "cannot be read";
  }
  // A file under four bytes reads short here and so never counts as starting like a zip.
  const bool startsAsZip = head.size() == 4 && std::memcmp(head.data(), kLocalHeader, 4) == 0;
  const bool hasEndRecord =
      std::search(tail.begin(), tail.end(), kEndRecord, kEndRecord + 4) != tail.end();
  if (hasEndRecord) return "damaged zip archive (its central directory cannot be read)";
  if (startsAsZip) return "truncated zip archive (the end of its central directory is missing)";
  return "not a zip archive";
}

}  // namespace parcelkit_tool
