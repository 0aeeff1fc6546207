// The sizes of entries of 4 GiB and more. Their directory records hold
// 0xFFFFFFFF and the real sizes in a zip64 extra field, which the zip library
// of this platform does not apply (it compares with a 64-bit all-ones value),
// so they are read here from the record's extra field.
#pragma once

#include <minizip/unzip.h>

#include <cstdint>

namespace parcelkit {

constexpr std::uint64_t kSaturated32 = 0xFFFFFFFFull;

// Whether either size of the record is a placeholder for a zip64 value.
inline bool hasZip64Sizes(const unz_file_info64& entry) {
  return entry.uncompressed_size == kSaturated32 || entry.compressed_size == kSaturated32;
}

// Replaces the placeholders of the current entry's sizes by the values of its
// zip64 extra field. False when that field is malformed.
bool applyZip64Sizes(unzFile zip, unz_file_info64& entry);

}  // namespace parcelkit
