#include "RawEntryReader.h"

#include <algorithm>

namespace parcelkit {

RawEntryReader::RawEntryReader(platform::File& archive, std::uint64_t dataStart, std::uint64_t compressedSize,
                               int method)
    : archive_(archive),
      next_(dataStart),
      remaining_(compressedSize),
      method_(method),
      input_(new unsigned char[kInputSize]) {
  crc_ = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
  // Raw deflate data, without a zlib header.
  if (method_ == Z_DEFLATED) ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
}

RawEntryReader::~RawEntryReader() {
  if (ready_) inflateEnd(&stream_);
}

int RawEntryReader::read(char* out, unsigned size) {
  if (method_ == 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining_));
    if (want == 0) return 0;
    std::size_t got = 0;
    if (archive_.readAt(next_, out, want, got) != platform::kErrorSuccess || got == 0) return -1;
    next_ += got;
    remaining_ -= got;
    crc_ = static_cast<std::uint32_t>(
        ::crc32(crc_, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(got)));
    return static_cast<int>(got);
  }
  if (!ready_) return -1;
  if (ended_) return 0;
  stream_.next_out = reinterpret_cast<Bytef*>(out);
  stream_.avail_out = size;
  while (stream_.avail_out > 0 && !ended_) {
    if (stream_.avail_in == 0) {
      if (remaining_ == 0) return -1;  // the data ends before the deflate stream does
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kInputSize, remaining_));
      std::size_t got = 0;
      if (archive_.readAt(next_, input_.get(), want, got) != platform::kErrorSuccess || got == 0) return -1;
      next_ += got;
      remaining_ -= got;
      stream_.next_in = input_.get();
      stream_.avail_in = static_cast<uInt>(got);
    }
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      return -1;
    }
  }
  const unsigned produced = size - stream_.avail_out;
  crc_ = static_cast<std::uint32_t>(::crc32(crc_, reinterpret_cast<const Bytef*>(out), produced));
  return static_cast<int>(produced);
}

}  // namespace parcelkit
