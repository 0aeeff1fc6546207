// Reads an entry's data straight from the archive file and inflates it, for
// entries whose sizes the zip library cannot hold (zip64, see Zip64Sizes.h):
// it would stop at 4 GiB. The CRC is computed on the way.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>

#include "platform/file.h"

namespace parcelkit {

class RawEntryReader {
 public:
  // `dataStart` and `compressedSize` locate the entry's data; `method` is 0
  // (stored) or 8 (deflated).
  RawEntryReader(platform::File& archive, std::uint64_t dataStart, std::uint64_t compressedSize, int method);
  ~RawEntryReader();
  RawEntryReader(const RawEntryReader&) = delete;
  RawEntryReader& operator=(const RawEntryReader&) = delete;

  // Up to `size` bytes of the entry: the count, 0 at its end, negative for
  // damaged or missing data.
  int read(char* out, unsigned size);
  std::uint32_t crc() const { return crc_; }

 private:
  static constexpr unsigned kInputSize = 64 * 1024;

  platform::File& archive_;
  std::uint64_t next_;       // archive offset of the next compressed byte
  std::uint64_t remaining_;  // compressed bytes not read yet
  int method_;
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
  std::unique_ptr<unsigned char[]> input_;
  std::uint32_t crc_ = 0;
};

}  // namespace parcelkit
