/*
 * Computes zip's CRC-32 with ISA-L's reflected gzip routine, continuing from crc.
 */
#include <isa-l/crc.h>

#include "Crc32.h"

namespace parcelkit {

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
  return crc32_gzip_refl(crc, static_cast<const unsigned char*>(data), size);
}

}  // namespace parcelkit
