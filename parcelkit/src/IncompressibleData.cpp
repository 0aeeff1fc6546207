#include "IncompressibleData.h"

#include <cmath>
#include <cstdint>

namespace parcelkit {

namespace {

// Fewer bytes than this say too little: they are deflated.
constexpr std::size_t kMinSample = 512;
constexpr std::size_t kRun = 4096;
constexpr std::size_t kRuns = 4;
// Bits per byte above which Huffman coding saves under about 1%.
constexpr double kIncompressibleBits = 7.92;

}  // namespace

bool looksIncompressible(const unsigned char* data, std::size_t size) {
  if (size < kMinSample) return false;
  // Four tables, so that runs of one value do not queue on one counter.
  std::uint32_t counts[4][256] = {};
  std::size_t sampled = 0;
  const auto count = [&](const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      ++counts[0][p[i]];
      ++counts[1][p[i + 1]];
      ++counts[2][p[i + 2]];
      ++counts[3][p[i + 3]];
    }
    for (; i < n; ++i) ++counts[0][p[i]];
    sampled += n;
  };
  if (size <= kRun * kRuns) {
    count(data, size);
  } else {
    const std::size_t step = (size - kRun) / (kRuns - 1);
    for (std::size_t r = 0; r < kRuns; ++r) count(data + r * step, kRun);
  }
  double bits = 0;
  unsigned used = 0;
  const double n = static_cast<double>(sampled);
  for (int v = 0; v < 256; ++v) {
    const std::uint32_t c = counts[0][v] + counts[1][v] + counts[2][v] + counts[3][v];
    if (c == 0) continue;
    ++used;
    const double p = c / n;
    bits -= p * std::log2(p);
  }
  // A sample of random bytes shows fewer bits than its source has (Miller and
  // Madow's correction): a small random file must not look compressible.
  bits += (used - 1) / (2.0 * n * std::log(2.0));
  return bits > kIncompressibleBits;
}

}  // namespace parcelkit
