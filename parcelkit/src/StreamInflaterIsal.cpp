// The streaming inflater on ISA-L (x86-64 only: its other builds are plain C
// and slower than zlib).
#include <isa-l/igzip_lib.h>

#include <new>

#include "StreamInflater.h"

namespace parcelkit {

struct StreamInflater::State {
  inflate_state stream;
};

StreamInflater::StreamInflater() : state_(new (std::nothrow) State) {
  if (state_) {
    isal_inflate_init(&state_->stream);
    state_->stream.crc_flag = ISAL_DEFLATE;  // raw deflate data, no header, no check value
  }
}

StreamInflater::~StreamInflater() = default;

bool StreamInflater::ready() const { return state_ != nullptr; }

void StreamInflater::feed(const unsigned char* data, std::size_t size) {
  state_->stream.next_in = const_cast<uint8_t*>(data);
  state_->stream.avail_in = static_cast<uint32_t>(size);
}

bool StreamInflater::needsInput() const { return state_->stream.avail_in == 0; }

StreamInflater::Status StreamInflater::inflate(unsigned char* out, std::size_t size, std::size_t& produced) {
  inflate_state& s = state_->stream;
  s.next_out = out;
  s.avail_out = static_cast<uint32_t>(size);
  const int result = isal_inflate(&s);
  produced = size - s.avail_out;
  if (result < 0) return Status::damaged;
  return s.block_state == ISAL_BLOCK_FINISH ? Status::end : Status::progress;
}

}  // namespace parcelkit
