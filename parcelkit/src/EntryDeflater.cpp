#include "EntryDeflater.h"

#include <zlib.h>

#include <new>

#include "Crc32.h"
#include "IncompressibleData.h"

namespace parcelkit {

namespace {

// The default level, as zlib's Z_DEFAULT_COMPRESSION means it.
constexpr int kDefaultLevel = 6;
constexpr int kStoredLevel = 0;
constexpr std::size_t kOutputSize = 64 * 1024;

}  // namespace

struct EntryDeflater::State {
  z_stream stream{};
  bool started = false;
  bool failed = false;
  int level = kDefaultLevel;
  unsigned char output[kOutputSize];
};

EntryDeflater::EntryDeflater(Sink sink, void* context)
    : state_(new (std::nothrow) State), sink_(sink), context_(context) {}

EntryDeflater::~EntryDeflater() {
  if (state_ && state_->started) deflateEnd(&state_->stream);
}

// The stream starts at the level of its first piece, so that a file of
// compressed data never passes through the default level at all.
bool EntryDeflater::start(int level) {
  State& s = *state_;
  // The parameters minizip gives zlib for a deflated entry at the default level.
  if (deflateInit2(&s.stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  s.started = true;
  s.level = level;
  s.stream.next_out = s.output;
  s.stream.avail_out = kOutputSize;
  return true;
}

// Hands the output gathered so far to the sink.
bool EntryDeflater::drain() {
  State& s = *state_;
  const std::size_t used = kOutputSize - s.stream.avail_out;
  if (used > 0 && !sink_(context_, s.output, used)) return false;
  s.stream.next_out = s.output;
  s.stream.avail_out = kOutputSize;
  return true;
}

// Deflates all input handed over; with Z_FINISH, to the end of the stream.
bool EntryDeflater::run(int flush) {
  State& s = *state_;
  for (;;) {
    const int result = deflate(&s.stream, flush);
    if (result == Z_STREAM_ERROR) return false;
    if (flush == Z_FINISH && result == Z_STREAM_END) return drain();
    if (s.stream.avail_out == 0) {
      if (!drain()) return false;
      continue;
    }
    if (flush != Z_FINISH && s.stream.avail_in == 0) return true;
  }
}

bool EntryDeflater::write(const unsigned char* data, std::size_t size) {
  if (!state_ || state_->failed) return false;
  if (size == 0) return true;
  State& s = *state_;
  const int level = looksIncompressible(data, size) ? kStoredLevel : kDefaultLevel;
  bool ok = true;
  if (!s.started) {
    ok = start(level);
  } else if (level != s.level) {
    // Changing the level ends the current block; deflateParams asks for
    // room until that block is out.
    int result = deflateParams(&s.stream, level, Z_DEFAULT_STRATEGY);
    for (int tries = 0; result == Z_BUF_ERROR && tries < 16 && drain(); ++tries) {
      result = deflateParams(&s.stream, level, Z_DEFAULT_STRATEGY);
    }
    ok = result == Z_OK;
    s.level = level;
  }
  if (level == kStoredLevel) ++storedPieces_;
  crc_ = crc32Update(crc_, data, size);
  size_ += size;
  s.stream.next_in = const_cast<Bytef*>(data);
  s.stream.avail_in = static_cast<uInt>(size);
  ok = ok && run(Z_NO_FLUSH);
  s.failed = !ok;
  return ok;
}

bool EntryDeflater::finish() {
  if (!state_ || state_->failed) return false;
  // An empty entry is still a deflate stream: one empty final block.
  if (!state_->started && !start(kDefaultLevel)) return false;
  state_->stream.next_in = nullptr;
  state_->stream.avail_in = 0;
  const bool ok = run(Z_FINISH);
  state_->failed = !ok;
  return ok;
}

}  // namespace parcelkit
