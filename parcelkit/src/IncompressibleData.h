// Tells data that deflate cannot shrink (compressed or encrypted content,
// random bytes) from data worth deflating, at a small fraction of the cost of
// deflating it.
#pragma once

#include <cstddef>

namespace parcelkit {

// True when the bytes are spread so evenly over all 256 values that Huffman
// coding could save less than about 1% of them. Looks at up to 16 KiB, in
// runs taken across the piece. Blind to long repeats of such bytes (a random
// block written twice), which deflate would find: such data is rare in
// packages and is then merely stored.
bool looksIncompressible(const unsigned char* data, std::size_t size);

}  // namespace parcelkit
