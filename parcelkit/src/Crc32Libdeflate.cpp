/*
 * Computes zip's CRC-32 with libdeflate, continuing from crc.
 */
#include <libdeflate.h>

#include "Crc32.h"

namespace parcelkit {

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
  return libdeflate_crc32(crc, data, size);
}

}  // namespace parcelkit
