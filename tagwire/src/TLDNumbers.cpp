// How integers are stored: minimal sizes and either byte order, on any host.
#include "tagwire/TLD.h"

#include <cstdint>

// Starts at 8 bytes and drops the top byte while it is zero, keeping at least one: 0x1234 gives 2,
// and 0 gives 1.
unsigned TLD::CalculateMinimumSizeToStoreNumber(unsigned long long value) {
  unsigned size = 8;
  while (size > 1 && (value >> (8 * (size - 1))) == 0) --size;
  return size;
}

unsigned TLD::SetEndianNumber(unsigned char* dest, unsigned long long value, unsigned littleEndian) {
  const unsigned size = CalculateMinimumSizeToStoreNumber(value);
  for (unsigned i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
    // Little-endian stores the low byte first and big-endian stores it last, so 0x1234 becomes 34
    // 12 or 12 34.
    dest[littleEndian != 0 ? i : size - 1 - i] = byte;
  }
  return size;
}

unsigned long long TLD::GetEndianNumber(unsigned char* source, unsigned length, unsigned littleEndian) {
  if (length > 8) {
    _throw(TLD_ERROR_OVERFLOW, nullptr, 0, nullptr);
    // When _throw returns instead of throwing, only the first 8 bytes are read.
    length = 8;
  }
  if (source == nullptr) return 0;
  unsigned long long value = 0;
  for (unsigned i = 0; i < length; ++i) {
    // The value is built most significant byte first, so little-endian input is read from its last
    // byte backwards.
    const unsigned long long byte = source[littleEndian != 0 ? length - 1 - i : i];
    value = (value << 8) | byte;
  }
  return value;
}

unsigned TLD::IsNativeEndianLittle() {
  // Worked out on the first call only: the first byte of a 32-bit 1 is 1 only on a little-endian
  // host.
  static const unsigned little = [] {
    const std::uint32_t one = 1;
    return static_cast<unsigned>(*reinterpret_cast<const unsigned char*>(&one));
  }();
  return little;
}
