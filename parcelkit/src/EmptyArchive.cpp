#include "EmptyArchive.h"

#include <cstdint>

#include "platform/file.h"

namespace parcelkit {
namespace {

constexpr std::size_t kEndRecordSize = 22;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool isEmptyZipArchive(const std::string& path) {
  platform::File file;
  if (file.open(path, platform::FileAccess::read, platform::FileShare::read,
                platform::FileDisposition::openExisting) != platform::kErrorSuccess) {
    return false;
  }
  std::uint64_t size = 0;
  // The end record starts the file; its comment runs to the end (at most 65535 bytes).
  if (file.size(size) != platform::kErrorSuccess || size < kEndRecordSize || size > kEndRecordSize + 0xFFFF) {
    return false;
  }
  unsigned char record[kEndRecordSize];
  std::size_t got = 0;
  if (file.read(record, sizeof record, got) != platform::kErrorSuccess || got != sizeof record) return false;
  return u32(record) == 0x06054b50u  // end of central directory signature
         && u16(record + 4) == 0     // this disk
         && u16(record + 6) == 0     // disk of the central directory
         && u16(record + 8) == 0     // entries on this disk
         && u16(record + 10) == 0    // entries in all
         && u32(record + 12) == 0    // central directory size
         && u32(record + 16) == 0    // central directory offset
         && kEndRecordSize + u16(record + 20) == size;
}

}  // namespace parcelkit
