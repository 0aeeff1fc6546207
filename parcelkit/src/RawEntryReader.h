// Reads an entry's data straight from the archive file and inflates it: the
// zip library would copy every byte once more, and stop at 4 GiB (zip64, see
// Zip64Sizes.h). The CRC is computed on the way.
//
// A deflated entry of at most kWholeLimit bytes is inflated in one call into a
// buffer of the size its directory record declares (libdeflate, the fastest
// inflate for data held whole); larger entries, and small ones whose data does
// not fit the declared size, stream through StreamInflater with bounded memory.
#pragma once

#include <cstdint>
#include <memory>

#include "StreamInflater.h"
#include "platform/file.h"
#include "platform/mapped_file.h"

namespace parcelkit {

class RawEntryReader {
 public:
  // Entries up to this size (as declared) are inflated whole.
  static constexpr std::uint64_t kWholeLimit = 1024 * 1024;

  // `dataStart` and `compressedSize` locate the entry's data; `method` is 0
  // (stored) or 8 (deflated); `uncompressedSize` is what the directory
  // declares. Nothing is trusted: the caller still checks the length and CRC.
  // With `map` (the archive's view), data that lies inside the view is taken
  // from there rather than read.
  RawEntryReader(platform::File& archive, std::uint64_t dataStart, std::uint64_t compressedSize, int method,
                 std::uint64_t uncompressedSize, const platform::MappedFile* map = nullptr);
  ~RawEntryReader();
  RawEntryReader(const RawEntryReader&) = delete;
  RawEntryReader& operator=(const RawEntryReader&) = delete;

  // Up to `size` bytes of the entry: the count, 0 at its end, negative for
  // damaged or missing data. Never more bytes than the data holds: a whole
  // entry that inflates beyond its declared size is streamed instead, so the
  // caller sees the surplus.
  int read(char* out, unsigned size);
  // The rest of the entry in one piece, where the reader holds it so: inflated
  // whole, or stored inside the archive's view. Null otherwise. Taking it ends
  // the entry (read then gives 0); it stays valid as long as the reader and
  // the view. crc() covers it once each of its bytes went through
  // countCrc, in order, when `counted` is false (stored data, so that the
  // caller reads the view only once).
  const unsigned char* takeRest(std::size_t& size, bool& counted);
  void countCrc(const unsigned char* data, std::size_t size);
  std::uint32_t crc() const { return crc_; }
  // Whether the entry was inflated whole (for tests).
  bool inflatedWhole() const { return whole_ != nullptr; }

 private:
  static constexpr unsigned kInputSize = 64 * 1024;
  // Mapped data goes to the streaming inflater in pieces of this size.
  static constexpr std::size_t kMappedPiece = 1024 * 1024;

  bool inflateWhole();
  int readStored(char* out, unsigned size);
  int readStreamed(char* out, unsigned size);

  platform::File& archive_;
  std::uint64_t next_;       // archive offset of the next compressed byte
  std::uint64_t remaining_;  // compressed bytes not read yet
  const unsigned char* mapped_ = nullptr;  // the next compressed byte in the view, when it holds the data
  const platform::MappedFile* map_ = nullptr;
  int method_;
  std::uint32_t crc_ = 0;

  // The whole entry, inflated, and how much of it was handed out.
  std::unique_ptr<unsigned char[]> whole_;
  std::size_t wholeSize_ = 0;
  std::size_t wholeGiven_ = 0;

  // Streaming, made at the first streamed read.
  std::unique_ptr<StreamInflater> inflater_;
  std::unique_ptr<unsigned char[]> input_;
  bool ended_ = false;
};

}  // namespace parcelkit
