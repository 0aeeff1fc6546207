// libFuzzer entry. Input: a byte choosing the decode flags, a byte choosing the tag that the
// searches and hidden-tag operations use (and the throw setting), then the bytes to decode.
//
// Decode must return an error value or a tree, never read outside the input, crash or leak. A tree
// that decodes encodes again either to bytes that decode into the same tree, or is refused because
// a container's stated length disagrees with its list (headers written wider than needed). The
// searches, typed reads, hidden-tag operations and the dump then run on it without harm.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

#include "tagwire/TLD.h"

namespace {

// Takes every character and keeps none: the dump runs in full, as into a real stream.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

bool sameData(const TLD& a, const TLD& b) {
  if (a.GetData() == nullptr || b.GetData() == nullptr) return a.GetData() == b.GetData();
  return std::memcmp(a.GetData(), b.GetData(), a.GetLength()) == 0;
}

// Both trees node for node: tags, lengths, data, byte-order marks and shape.
bool sameTree(const TLD* a, const TLD* b) {
  std::vector<std::pair<const TLD*, const TLD*>> pending{{a, b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    for (; x != nullptr || y != nullptr; x = x->GetPeer(), y = y->GetPeer()) {
      if (x == nullptr || y == nullptr) return false;
      if (x->GetTag() != y->GetTag() || x->GetLength() != y->GetLength() || !sameData(*x, *y)) return false;
      if (x->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN) !=
          y->GetLocalOption(TLD::TLD_OPTION_LITTLE_ENDIAN))
        return false;
      if ((x->GetEmbedded() == nullptr) != (y->GetEmbedded() == nullptr)) return false;
      if (x->GetEmbedded() != nullptr) pending.emplace_back(x->GetEmbedded(), y->GetEmbedded());
    }
  }
  return true;
}

void checkRoundTrip(TLD& chain, unsigned flags) {
  unsigned char* out = nullptr;
  unsigned written = 0;
  const TLD::TLD_ERROR again = TLD::Encode(chain, &out, written, flags);
  if (again == TLD::TLD_ERROR_OVERFLOW || again == TLD::TLD_ERROR_SIZE_MISMATCH) {
    if (out != nullptr || written != 0) __builtin_trap();
    return;
  }
  if (again != TLD::TLD_ERROR_NONE || written != chain.GetTLDAndPeerLength()) __builtin_trap();
  std::unique_ptr<unsigned char[]> bytes(out);
  TLD* second = nullptr;
  if (TLD::Decode(bytes.get(), &second, written, flags) != TLD::TLD_ERROR_NONE) __builtin_trap();
  std::unique_ptr<TLD> owner(second);
  if (!sameTree(&chain, second)) __builtin_trap();
}

void exercise(TLD& chain, unsigned tag, unsigned flags, bool indent) {
  const unsigned byteOrder = flags & (TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN);
  const unsigned searches[] = {0, TLD::TLD_OPTION_NO_EMBEDDED, TLD::TLD_OPTION_NO_PEERS};
  for (unsigned search : searches) {
    const TLD* found = chain.Find(tag, search);
    std::unique_ptr<TLD> references(chain.FindReference(tag, 64, search));
    if ((found == nullptr) != (references == nullptr)) __builtin_trap();
    if (found != nullptr && &references->GetTLDFromData(0) != found) __builtin_trap();
  }
  try {
    chain.GetBigNumber(tag, 0);
  } catch (TLD::TLD_ERROR) {
  }
  const TLD* text = chain.Find(tag, 0);
  const unsigned char* string = chain.GetString(tag, 0);
  if (string != nullptr && std::memchr(string, 0, text->GetLength() + 1) == nullptr) __builtin_trap();

  const TLD* target = chain.Find(tag, 0);
  const bool hideable = target != nullptr && target->GetEmbedded() != nullptr;
  const TLD::TLD_ERROR hidden = chain.EncodeHiddenTag(tag, byteOrder);
  // Hidden means the list became data; an Encode refusal (a list that disagrees with its
  // container's length, reported as a size mismatch too) leaves the node as it was.
  const bool wasHidden = hideable && target->GetEmbedded() == nullptr;
  const TLD::TLD_ERROR revealed = chain.DecodeHiddenTag(tag, byteOrder | (flags & TLD::TLD_OPTION_OWN_DATA));
  // A node hidden with a length beyond its encoding carries padding that must never decode.
  if (wasHidden && hidden == TLD::TLD_ERROR_SIZE_MISMATCH && revealed == TLD::TLD_ERROR_NONE)
    __builtin_trap();

  Discard sink;
  std::ostream out(&sink);
  chain.Dump(0xFFFFFFFF, 0xFFFFFFFF, indent ? 1 : 0, out);

  unsigned char* bytes = nullptr;
  unsigned written = 0;
  TLD::Encode(chain, &bytes, written, byteOrder);
  delete[] bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  static const unsigned kFlags[] = {
      0, TLD::TLD_OPTION_OWN_DATA, TLD::TLD_OPTION_SINGLE_NODE, TLD::TLD_OPTION_EXPLICIT_ENDIAN,
      TLD::TLD_OPTION_EXPLICIT_ENDIAN | TLD::TLD_OPTION_LITTLE_ENDIAN | TLD::TLD_OPTION_OWN_DATA};
  const unsigned flags = kFlags[bytes[0] % (sizeof kFlags / sizeof kFlags[0])];
  const unsigned pick = bytes[1];
  TLD::SetGlobalOption(TLD::TLD_OPTION_THROW, (pick & 0x80) != 0 ? 1 : 0);
  const std::size_t length = size - 2;
  // An exact-size copy, so a read past the end is caught.
  std::unique_ptr<unsigned char[]> input(new unsigned char[length == 0 ? 1 : length]);
  if (length > 0) std::memcpy(input.get(), bytes + 2, length);

  TLD* chain = nullptr;
  const TLD::TLD_ERROR result = TLD::Decode(input.get(), &chain, static_cast<unsigned>(length), flags);
  if (result != TLD::TLD_ERROR_NONE) {
    if (chain != nullptr) __builtin_trap();
    return 0;
  }
  std::unique_ptr<TLD> owner(chain);
  checkRoundTrip(*chain, flags);
  // The tag: the first node's, or one named by the input.
  const unsigned tag = (pick & 0x40) != 0 ? chain->GetTag() : (pick & 0x1F);
  try {
    exercise(*chain, tag, flags, (pick & 0x20) != 0);
  } catch (TLD::TLD_ERROR error) {
    // Thrown only with the throw option set, or for memory.
    if ((pick & 0x80) == 0 && error != TLD::TLD_ERROR_NO_MEMORY) __builtin_trap();
  }
  return 0;
}
