// Decoding the binary form back into nodes.
#include "tagwire/TLD.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

unsigned headerByteOrder(unsigned flags) {
  if ((flags & TLD::TLD_OPTION_EXPLICIT_ENDIAN) != 0)
    return (flags & TLD::TLD_OPTION_LITTLE_ENDIAN) != 0 ? 1 : 0;
  return TLD::IsNativeEndianLittle();
}

}  // namespace

TLD::TLD_ERROR TLD::Decode(unsigned char* data, TLD** node, unsigned size, unsigned flags) {
  if (node == nullptr || data == nullptr) return TLD_ERROR_INVALID_ARGUMENT;
  if (size < 3) return TLD_ERROR_SIZE_MISMATCH;

  if (*node == nullptr) {
    // A new chain: decode under a temporary parent, which frees everything decoded so far when
    // decoding fails or throws.
    TLD parent(0);
    TLD* into = &parent;
    const TLD_ERROR result = Decode(data, &into, size, flags);
    if (result == TLD_ERROR_NONE) {
      *node = parent._embedded;
      parent._embedded = nullptr;
      parent._setEmbedded(0);
    } else {
      parent.Clear();
    }
    return result;
  }

  const unsigned littleEndian = headerByteOrder(flags);
  const unsigned copy = flags & TLD_OPTION_OWN_DATA;
  const bool singleNode = (flags & TLD_OPTION_SINGLE_NODE) != 0;

  // One entry per open embedded sequence; nesting depth costs heap, not call stack. Each level
  // remembers the last node of its parent's list, so appending a node never walks the list.
  struct Level {
    TLD* parent;
    TLD* last;  // null until the first node of this sequence is appended
    const unsigned char* data;
    unsigned size;
    unsigned consumed;
  };
  std::vector<Level> levels;
  try {
    levels.push_back({*node, nullptr, data, size, 0});
    while (!levels.empty()) {
      Level& level = levels.back();
      if (level.consumed >= level.size) {
        levels.pop_back();
        continue;
      }
      unsigned char* at = const_cast<unsigned char*>(level.data) + level.consumed;
      const unsigned left = level.size - level.consumed;

      const unsigned char control = at[0];
      unsigned char field = 0;
      unsigned char controlCopy = control;
      _controlAdmin(TLD_CONTROL_ASCII, controlCopy, field, 0);
      if (field != 0) return TLD_ERROR_ASCII_MODE;
      _controlAdmin(TLD_CONTROL_TAG_LENGTH, controlCopy, field, 0);
      const unsigned tagSize = field + 1u;
      _controlAdmin(TLD_CONTROL_LENGTH_LENGTH, controlCopy, field, 0);
      const unsigned lengthSize = field + 1u;
      if (lengthSize > 8) return TLD_ERROR_LENGTH_SIZE;
      const unsigned header = 1 + tagSize + lengthSize;
      if (header > left) return TLD_ERROR_SIZE_MISMATCH;

      const unsigned tag = static_cast<unsigned>(GetEndianNumber(at + 1, tagSize, littleEndian));
      const unsigned length =
          static_cast<unsigned>(GetEndianNumber(at + 1 + tagSize, lengthSize, littleEndian));
      _controlAdmin(TLD_CONTROL_EMBEDDED, controlCopy, field, 0);
      const bool embedded = field != 0;

      unsigned char* body = nullptr;
      if (length > 0 && (!embedded || singleNode)) {
        if (static_cast<std::uint64_t>(header) + length > left) return TLD_ERROR_SIZE_MISMATCH;
        body = at + header;
      }

      TLD* decoded = new TLD(tag, length, body, copy);
      decoded->SetLocalOption(TLD_OPTION_LITTLE_ENDIAN, littleEndian);
      if (level.last != nullptr) {
        level.last->_peer = decoded;
      } else if (levels.size() == 1) {
        // The caller's node: appended exactly as AddEmbedded(decoded, 0) does, which reports a
        // node that holds data. The node it refused is not lost.
        try {
          level.parent->AddEmbedded(*decoded, 0);
        } catch (...) {
          delete decoded;
          throw;
        }
      } else {
        level.parent->_embedded = decoded;
        level.parent->_setEmbedded(1);
      }
      level.last = decoded;
      level.consumed += header + (body != nullptr ? length : 0);

      if (singleNode) return TLD_ERROR_NONE;
      if (embedded) {
        if (length > left - header) return TLD_ERROR_OVERFLOW;
        // An embedded body holds at least one complete node.
        if (length < 3) return TLD_ERROR_SIZE_MISMATCH;
        level.consumed += length;
        levels.push_back({decoded, nullptr, at + header, length, 0});
      }
    }
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }
  return TLD_ERROR_NONE;
}
