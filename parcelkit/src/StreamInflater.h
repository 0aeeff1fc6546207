// Inflates one raw deflate stream piece by piece, with memory bounded whatever
// the stream's length. Two builds of it exist: ISA-L's inflate on x86-64
// (much faster than zlib there) and zlib's everywhere else; CMake picks one.
#pragma once

#include <cstddef>
#include <memory>

namespace parcelkit {

class StreamInflater {
 public:
  enum class Status { progress, end, damaged };

  StreamInflater();
  ~StreamInflater();
  StreamInflater(const StreamInflater&) = delete;
  StreamInflater& operator=(const StreamInflater&) = delete;

  // False when the inflater could not be set up (memory).
  bool ready() const;
  // Hands over the next compressed bytes; they must stay in place until
  // needsInput() is true again.
  void feed(const unsigned char* data, std::size_t size);
  bool needsInput() const;
  // Inflates into `out` until it is full, the input is used up or the stream
  // ends; `produced` counts the bytes written. `end` once the final block is
  // done, `damaged` for data that is not deflate.
  Status inflate(unsigned char* out, std::size_t size, std::size_t& produced);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace parcelkit
