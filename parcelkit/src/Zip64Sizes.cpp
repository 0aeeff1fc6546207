#include "Zip64Sizes.h"

#include <vector>

namespace parcelkit {
namespace {

std::uint64_t read64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

bool applyZip64Sizes(unzFile zip, unz_file_info64& entry) {
  if (!hasZip64Sizes(entry)) return true;
  std::vector<unsigned char> extra(entry.size_file_extra);
  unz_file_info64 again;
  if (extra.empty() || unzGetCurrentFileInfo64(zip, &again, nullptr, 0, extra.data(),
                                               static_cast<uLong>(extra.size()), nullptr, 0) != UNZ_OK) {
    return false;
  }
  // Blocks of id, length, data; the zip64 block (id 1) holds the values of the
  // saturated fields only, uncompressed size first.
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    const unsigned id = extra[at] | extra[at + 1] << 8;
    const std::size_t length = extra[at + 2] | extra[at + 3] << 8;
    at += 4;
    if (at + length > extra.size()) return false;
    if (id == 1) {
      std::size_t field = at;
      const std::size_t end = at + length;
      if (entry.uncompressed_size == kSaturated32) {
        if (field + 8 > end) return false;
        entry.uncompressed_size = read64(&extra[field]);
        field += 8;
      }
      if (entry.compressed_size == kSaturated32) {
        if (field + 8 > end) return false;
        entry.compressed_size = read64(&extra[field]);
      }
      return true;
    }
    at += length;
  }
  // No zip64 block: the field holds its plain value.
  return true;
}

}  // namespace parcelkit
