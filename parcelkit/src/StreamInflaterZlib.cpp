// The streaming inflater on zlib.
#include <zlib.h>

#include <new>

#include "StreamInflater.h"

namespace parcelkit {

// `ready` records whether inflateInit2 succeeded, so that inflateEnd runs only on a set-up stream.
struct StreamInflater::State {
  z_stream stream{};
  bool ready = false;
};

StreamInflater::StreamInflater() : state_(new (std::nothrow) State) {
  // Raw deflate data, without a zlib header.
  if (state_) state_->ready = inflateInit2(&state_->stream, -MAX_WBITS) == Z_OK;
}

StreamInflater::~StreamInflater() {
  if (state_ && state_->ready) inflateEnd(&state_->stream);
}

bool StreamInflater::ready() const { return state_ && state_->ready; }

void StreamInflater::feed(const unsigned char* data, std::size_t size) {
  state_->stream.next_in = const_cast<Bytef*>(data);
  state_->stream.avail_in = static_cast<uInt>(size);
}

bool StreamInflater::needsInput() const { return state_->stream.avail_in == 0; }

StreamInflater::Status StreamInflater::inflate(unsigned char* out, std::size_t size, std::size_t& produced) {
  z_stream& s = state_->stream;
  s.next_out = out;
  s.avail_out = static_cast<uInt>(size);
  const int result = ::inflate(&s, Z_NO_FLUSH);
  // Counted before the result is checked, so bytes written before an error are still reported.
  produced = size - s.avail_out;
  if (result == Z_STREAM_END) return Status::end;
  // Z_BUF_ERROR only means no progress was possible (no input left or no room), so the caller
  // feeds more or gives more room.
  if (result == Z_OK || result == Z_BUF_ERROR) return Status::progress;
  return Status::damaged;
}

}  // namespace parcelkit
