// The CRC-32 of zip entries (the polynomial of zlib and gzip), continued from
// `crc` over `size` more bytes; 0 starts it. Two builds exist: ISA-L's on
// x86-64, whose folding with carry-less multiplies on wide registers runs
// several times faster than libdeflate's as packaged, and libdeflate's
// everywhere else; CMake picks one, as for StreamInflater.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parcelkit {

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace parcelkit
