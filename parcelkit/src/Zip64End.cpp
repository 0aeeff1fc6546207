/*
 * Rewrites the tail of a finished zip archive in place into zip64 form: the old end record gives
 * way to a zip64 end record, its locator and a new end record. The entry count comes from the
 * caller, while the directory's size and offset are copied from the old end record.
 */
#include "Zip64End.h"

#include <vector>

#include "platform/file.h"

namespace parcelkit {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kEndSize = 22;

void put(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads little-endian: the loop starts at the highest byte, so that byte ends up in the top bits.
std::uint64_t get(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

bool addZip64End(const std::string& path, std::uint64_t entries) {
  platform::File file;
  std::uint64_t size = 0;
  if (file.open(path, platform::FileAccess::readWrite, platform::FileShare::none,
                platform::FileDisposition::openExisting,
                platform::FileLinks::noFollow) != platform::kErrorSuccess ||
      file.size(size) != platform::kErrorSuccess || size < kEndSize + 20) {
    return false;
  }
  // The 20 bytes a zip64 locator would fill, then the 22-byte end record, which must have no
  // comment to sit last.
  unsigned char tail[kEndSize + 20];
  std::size_t got = 0;
  if (file.readAt(size - sizeof tail, tail, sizeof tail, got) != platform::kErrorSuccess ||
      got != sizeof tail) {
    return false;
  }
  const unsigned char* end = tail + 20;
  if (get(end, 4) != kEndSignature) return false;
  if (get(tail, 4) == kZip64LocatorSignature) return true;  // written already
  const std::uint64_t directorySize = get(end + 12, 4);
  const std::uint64_t directoryOffset = get(end + 16, 4);
  // A 1000-byte file gets the 56-byte zip64 record at 978, the 20-byte locator at 1034 and the new
  // end record at 1054, ending at 1076.
  const std::uint64_t at = size - kEndSize;  // where the zip64 end record goes
  std::vector<unsigned char> out;
  put(out, kZip64EndSignature, 4);
  put(out, 44, 8);  // size of the rest of the record
  put(out, 45, 2);  // version made by: 4.5
  put(out, 45, 2);  // version needed
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, entries, 8);
  put(out, entries, 8);
  put(out, directorySize, 8);
  put(out, directoryOffset, 8);
  put(out, kZip64LocatorSignature, 4);
  put(out, 0, 4);
  put(out, at, 8);
  put(out, 1, 4);
  put(out, kEndSignature, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  // Both 16-bit counts saturate, so readers take the counts from the zip64 record.
  put(out, 0xFFFF, 2);
  put(out, 0xFFFF, 2);
  put(out, directorySize, 4);
  put(out, directoryOffset, 4);
  put(out, 0, 2);
  return file.writeAt(at, out.data(), out.size()) == platform::kErrorSuccess &&
         file.close() == platform::kErrorSuccess;
}

}  // namespace parcelkit
