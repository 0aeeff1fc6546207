// Deflates one entry's data as raw deflate (no zlib header), at the default
// level, except that pieces which deflate could not shrink are written as
// stored blocks inside the same stream (level 0): they cost a copy instead of
// a search for matches that are not there. The entry stays a deflated entry
// that every reader takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace parcelkit {

class EntryDeflater {
 public:
  // Receives the compressed bytes in order; false stops the entry.
  using Sink = bool (*)(void* context, const unsigned char* data, std::size_t size);

  EntryDeflater(Sink sink, void* context);
  ~EntryDeflater();
  EntryDeflater(const EntryDeflater&) = delete;
  EntryDeflater& operator=(const EntryDeflater&) = delete;

  // Deflates the next piece of the data; each piece is judged on its own.
  bool write(const unsigned char* data, std::size_t size);
  // Ends the deflate stream. False when deflate or the sink failed.
  bool finish();

  std::uint32_t crc() const { return crc_; }
  std::uint64_t size() const { return size_; }
  // Pieces written as stored blocks.
  std::uint64_t storedPieces() const { return storedPieces_; }

 private:
  struct State;
  bool start(int level);
  bool run(int flush);
  bool drain();

  std::unique_ptr<State> state_;
  Sink sink_;
  void* context_;
  std::uint32_t crc_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t storedPieces_ = 0;
};

}  // namespace parcelkit
