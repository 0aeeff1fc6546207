// Private state of a TLD node, for the library's own sources and its white-box tests. Inline only:
// nothing here is exported from the library.
#ifndef TAGWIRE_TLD_INTERNALS_H
#define TAGWIRE_TLD_INTERNALS_H

#include <cstddef>

#include "tagwire/TLD.h"

// A nested class of TLD, so it reaches private members without a friend declaration in the
// public header.
struct TLDInternalsKey;
template <>
struct TLD::Access<TLDInternalsKey> {
  static unsigned char control(const TLD& node) { return node._control; }
  static unsigned char tagLength(const TLD& node) { return node._getTagLength(); }
  static unsigned char lengthLength(const TLD& node) { return node._getLengthLength(); }
  static unsigned char embeddedBit(const TLD& node) { return node._getEmbedded(); }
  // Direct links, for walks that must not pay a call per node.
  static const TLD* peer(const TLD& node) { return node._peer; }
  static const TLD* embedded(const TLD& node) { return node._embedded; }
  static unsigned tag(const TLD& node) { return node._tag; }
  static const unsigned char* buffer(const TLD& node) { return node._buffer; }
  static unsigned char inBuffer(const TLD& node) { return node._inBuffer; }
  static void setEmbeddedBit(TLD& node, unsigned on) { node._setEmbedded(on); }
  // Sets the data pointer alone, for states no operation leaves (data beside an embedded list).
  static void setDataPointer(TLD& node, unsigned char* data) { node._data = data; }
  static void controlAdmin(TLD::TLD_CONTROL field, unsigned char& control, unsigned char& value,
                           unsigned set) {
    TLD::_controlAdmin(field, control, value, set);
  }
  // Where a released node block keeps its link to the next one: the last word of the inline data
  // buffer, which a freed node is least likely to be read through by mistake. Everything else of
  // the block stays poisoned under AddressSanitizer; the link itself must stay visible to the
  // leak checker, which ignores pointers held in poisoned memory.
  static constexpr std::size_t freeLinkOffset() {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    return offsetof(TLD, _buffer) + sizeof(TLD::_buffer) - sizeof(void*);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  }
  static TLD& raise(TLD::TLD_ERROR error) { return TLD::_throw(error, nullptr, 0, nullptr); }
  static unsigned char* allocate(unsigned size) { return TLD::_new(size); }
  static void release(unsigned char* block, unsigned isArray) { TLD::_delete(block, isArray); }
};

using TLDInternals = TLD::Access<TLDInternalsKey>;

#endif  // TAGWIRE_TLD_INTERNALS_H
