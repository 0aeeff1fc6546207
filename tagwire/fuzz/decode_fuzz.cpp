// libFuzzer entry: Decode of arbitrary bytes must return an error value or succeed, never read
// outside the input, crash or leak; whatever it decodes must encode again without harm.
#include <cstdint>
#include <cstring>
#include <memory>

#include "tagwire/TLD.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  static const unsigned kFlags[] = {0, TLD::TLD_OPTION_OWN_DATA, TLD::TLD_OPTION_SINGLE_NODE,
                                    TLD::TLD_OPTION_EXPLICIT_ENDIAN,
                                    TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN |
                                        TLD::TLD_OPTION_OWN_DATA};
  const unsigned flags = kFlags[bytes[0] % (sizeof kFlags / sizeof kFlags[0])];
  const std::size_t length = size - 1;
  // An exact-size copy, so a read past the end is caught.
  std::unique_ptr<unsigned char[]> input(new unsigned char[length == 0 ? 1 : length]);
  if (length > 0) std::memcpy(input.get(), bytes + 1, length);

  TLD* chain = nullptr;
  const TLD::TLD_ERROR result = TLD::Decode(input.get(), &chain, static_cast<unsigned>(length), flags);
  if (result != TLD::TLD_ERROR_NONE) {
    if (chain != nullptr) __builtin_trap();
    return 0;
  }
  std::unique_ptr<TLD> owner(chain);
  unsigned char* out = nullptr;
  unsigned written = 0;
  const TLD::TLD_ERROR again = TLD::Encode(*chain, &out, written, flags);
  if (again != TLD::TLD_ERROR_NONE && again != TLD::TLD_ERROR_OVERFLOW) __builtin_trap();
  delete[] out;
  return 0;
}
