#include "RawEntryReader.h"

#include <libdeflate.h>

#include <algorithm>
#include <new>

#include "Crc32.h"

namespace parcelkit {

namespace {

constexpr int kDeflated = 8;

// Reads exactly `size` bytes at `offset`; false when the file holds fewer.
bool readFully(platform::File& file, std::uint64_t offset, unsigned char* out, std::size_t size) {
  while (size > 0) {
    std::size_t got = 0;
    if (file.readAt(offset, out, size, got) != platform::kErrorSuccess || got == 0) return false;
    offset += got;
    out += got;
    size -= got;
  }
  return true;
}

// The most that deflate data of `uncompressed` bytes takes when written by an
// ordinary compressor: fixed-code literals cost 9 bits, stored blocks 5 bytes
// per 64 KiB. Data declared larger is streamed rather than read whole.
std::uint64_t compressedBound(std::uint64_t uncompressed) { return uncompressed + uncompressed / 8 + 4096; }

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

RawEntryReader::RawEntryReader(platform::File& archive, std::uint64_t dataStart, std::uint64_t compressedSize,
                               int method, std::uint64_t uncompressedSize, const platform::MappedFile* map)
    : archive_(archive), next_(dataStart), remaining_(compressedSize), method_(method) {
  if (map) mapped_ = map->bytesAt(dataStart, compressedSize);
  if (mapped_) map_ = map;
  if (method_ == kDeflated && uncompressedSize <= kWholeLimit &&
      compressedSize <= compressedBound(uncompressedSize)) {
    wholeSize_ = static_cast<std::size_t>(uncompressedSize);
    inflateWhole();
  }
}

RawEntryReader::~RawEntryReader() = default;

// Reads the compressed data and inflates it into a buffer of the declared
// size. Anything short of a clean fit (data that inflates to more, damage,
// memory) leaves the reader as it was, to stream the entry from its start:
// the stream then reports exactly where the data goes wrong.
bool RawEntryReader::inflateWhole() {
  const std::size_t compressed = static_cast<std::size_t>(remaining_);
  std::unique_ptr<unsigned char[]> input;
  if (!mapped_) input.reset(new (std::nothrow) unsigned char[compressed + 1]);
  std::unique_ptr<unsigned char[]> output(new (std::nothrow) unsigned char[wholeSize_ + 1]);
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
  if ((!mapped_ && !input) || !output || !decompressor) return false;
  if (!mapped_ && !readFully(archive_, next_, input.get(), compressed)) return false;
  std::size_t produced = 0;
  if (libdeflate_deflate_decompress(decompressor.get(), mapped_ ? mapped_ : input.get(), compressed, output.get(),
                                    wholeSize_, &produced) != LIBDEFLATE_SUCCESS) {
    return false;
  }
  wholeSize_ = produced;
  whole_ = std::move(output);
  crc_ = crc32Update(0, whole_.get(), wholeSize_);
  return true;
}

int RawEntryReader::read(char* out, unsigned size) {
  if (whole_) {
    const std::size_t n = std::min<std::size_t>(size, wholeSize_ - wholeGiven_);
    std::copy_n(whole_.get() + wholeGiven_, n, out);
    wholeGiven_ += n;
    return static_cast<int>(n);
  }
  return method_ == kDeflated ? readStreamed(out, size) : readStored(out, size);
}

const unsigned char* RawEntryReader::takeRest(std::size_t& size, bool& counted) {
  if (whole_) {
    const unsigned char* rest = whole_.get() + wholeGiven_;
    size = wholeSize_ - wholeGiven_;
    wholeGiven_ = wholeSize_;
    counted = true;
    return rest;
  }
  if (method_ == kDeflated || !mapped_ || remaining_ > static_cast<std::size_t>(-1)) return nullptr;
  const unsigned char* rest = mapped_;
  size = static_cast<std::size_t>(remaining_);
  counted = false;
  mapped_ += size;
  next_ += size;
  remaining_ = 0;
  return rest;
}

void RawEntryReader::countCrc(const unsigned char* data, std::size_t size) {
  crc_ = crc32Update(crc_, data, size);
}

int RawEntryReader::readStored(char* out, unsigned size) {
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining_));
  if (want == 0) return 0;
  std::size_t got = 0;
  if (mapped_) {
    std::copy_n(mapped_, want, out);
    mapped_ += want;
    got = want;
  } else if (archive_.readAt(next_, out, want, got) != platform::kErrorSuccess || got == 0) {
    return -1;
  }
  next_ += got;
  remaining_ -= got;
  crc_ = crc32Update(crc_, out, got);
  return static_cast<int>(got);
}

int RawEntryReader::readStreamed(char* out, unsigned size) {
  if (!inflater_) {
    inflater_.reset(new (std::nothrow) StreamInflater);
    if (!mapped_) input_.reset(new (std::nothrow) unsigned char[kInputSize]);
  }
  if (!inflater_ || !inflater_->ready() || (!mapped_ && !input_)) return -1;
  if (ended_) return 0;
  unsigned char* const start = reinterpret_cast<unsigned char*>(out);
  std::size_t filled = 0;
  while (filled < size && !ended_) {
    const bool inputLeft = remaining_ > 0;
    if (inflater_->needsInput() && inputLeft && mapped_) {
      // The piece before is used up: its pages may go (see MappedFile::release).
      if (next_ >= kMappedPiece) map_->release(next_ - kMappedPiece, kMappedPiece);
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kMappedPiece, remaining_));
      inflater_->feed(mapped_, piece);
      mapped_ += piece;
      next_ += piece;
      remaining_ -= piece;
    } else if (inflater_->needsInput() && inputLeft) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kInputSize, remaining_));
      std::size_t got = 0;
      if (archive_.readAt(next_, input_.get(), want, got) != platform::kErrorSuccess || got == 0) return -1;
      next_ += got;
      remaining_ -= got;
      inflater_->feed(input_.get(), got);
    }
    std::size_t produced = 0;
    const StreamInflater::Status status = inflater_->inflate(start + filled, size - filled, produced);
    filled += produced;
    if (status == StreamInflater::Status::damaged) return -1;
    if (status == StreamInflater::Status::end) ended_ = true;
    // With all input handed over, the inflater may still hold bits and
    // output of its own; only a call that gives nothing more means the data
    // ends before the deflate stream does.
    if (!ended_ && produced == 0 && !inputLeft && inflater_->needsInput()) return -1;
  }
  crc_ = crc32Update(crc_, start, filled);
  return static_cast<int>(filled);
}

}  // namespace parcelkit
