// The node itself: construction, fields and control byte, data ownership, sizes, clearing.
#include "tagwire/TLD.h"

#include <cstring>

namespace {

// A field's place in the control byte: the mask selects its bits and the shift moves a value
// between bit 0 and that place.
struct ControlField {
  unsigned char shift;
  unsigned char mask;
};

// Indexed by TLD_CONTROL.
const ControlField kControlFields[] = {
    {0, 0x01},  // TLD_CONTROL_ASCII
    {1, 0x02},  // TLD_CONTROL_RESERVED
    {2, 0x1C},  // TLD_CONTROL_LENGTH_LENGTH
    {5, 0x20},  // TLD_CONTROL_EMBEDDED
    {6, 0xC0},  // TLD_CONTROL_TAG_LENGTH
};

}  // namespace

// --- Construction -------------------------------------------------------------------------------

TLD::TLD(unsigned tag) { _initialize(tag, 0, nullptr, 0); }

// The number is written in native byte order into a zeroed scratch array and copied into the node
// (copy is 1), because the array dies when the constructor returns; the node's length is the
// minimum size reported for value.
TLD::TLD(unsigned tag, unsigned value) {
  unsigned char number[8] = {};
  SetEndianNumber(number, value, IsNativeEndianLittle());
  _initialize(tag, CalculateMinimumSizeToStoreNumber(value), number, 1);
}

// The unnamed third parameter only tells this overload apart from the others; its value is
// ignored.
TLD::TLD(unsigned tag, unsigned long long value, unsigned) {
  unsigned char number[8] = {};
  SetEndianNumber(number, value, IsNativeEndianLittle());
  _initialize(tag, CalculateMinimumSizeToStoreNumber(value), number, 1);
}

TLD::TLD(unsigned tag, unsigned length, unsigned char* data, unsigned copy) {
  // A zero length means no data here, never the string length of data.
  if (length == 0)
    _initialize(tag, 0, nullptr, 0);
  else
    _initialize(tag, length, data, copy);
}

TLD::TLD(unsigned tag, unsigned char* data, unsigned copy) { _initialize(tag, 0, data, copy); }

TLD::TLD(unsigned tag, const char* text, unsigned copy) {
  // A node that does not own its data never writes to it.
  _initialize(tag, 0, reinterpret_cast<unsigned char*>(const_cast<char*>(text)), copy);
}

// Clears the ASCII bit, sets the little-endian option to the native order, then sets tag and
// length, each of which rewrites its size field in the control byte. Copied data is owned by the
// node; otherwise the node only points at the caller's bytes.
void TLD::_initialize(unsigned tag, unsigned length, unsigned char* data, unsigned copy) {
  unsigned char off = 0;
  _controlAdmin(TLD_CONTROL_ASCII, _control, off, 1);
  SetLocalOption(TLD_OPTION_LITTLE_ENDIAN, IsNativeEndianLittle());
  SetTag(tag);
  // With data and no length, data is taken as a NUL-terminated string: "abc" gives length 3, and
  // the terminator is not counted.
  if (data != nullptr && length == 0)
    length = static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(data)));
  SetLength(length);
  if (data != nullptr) {
    if (copy != 0)
      CopyData(data, length, 0);
    else
      SetData(data);
  }
}

// Clear frees every peer after this node and every embedded subtree, so a node owns its whole
// chain and everything below it.
TLD::~TLD() { Clear(); }

// --- Fields -------------------------------------------------------------------------------------

unsigned TLD::GetTag() const { return _tag; }

void TLD::SetTag(unsigned tag) {
  _tag = tag;
  _setTagLength(tag);
}

unsigned TLD::GetLength() const { return _length; }

// The length-length field stores the size minus one; _getLengthLength adds the one back.
void TLD::SetLength(unsigned length) {
  _length = length;
  _setLengthLength(length);
}

unsigned char* TLD::GetData() const { return _data; }

unsigned TLD::IsAsciiMode() const { return (_control & kControlFields[TLD_CONTROL_ASCII].mask) != 0 ? 1 : 0; }

unsigned TLD::GetLocalOption(TLD_OPTIONS option) const { return (_localOptions & option) != 0 ? 1 : 0; }

// Only a value of exactly 1 sets the option; any other value, 2 included, clears it.
void TLD::SetLocalOption(TLD_OPTIONS option, unsigned value) {
  if (value == 1)
    _localOptions |= option;
  else
    _localOptions &= ~static_cast<unsigned>(option);
}

unsigned TLD::GetLocalOptions() const { return _localOptions; }

void TLD::SetLocalOptions(unsigned options) { _localOptions = options; }

// --- Data ---------------------------------------------------------------------------------------

void TLD::SetData(unsigned char* data) {
  // Owned heap data is freed; owned data in the inline buffer only has its flag reset, since that
  // buffer is part of the node.
  if (_data != nullptr) {
    if ((_localOptions & TLD_OPTION_OWN_DATA) != 0) {
      if (_inBuffer == 0) _delete(_data, 1);
      _inBuffer = 0;
    }
    _data = nullptr;
    _localOptions &= ~static_cast<unsigned>(TLD_OPTION_OWN_DATA);
  }
  // The list is detached and deleted before the error is raised, so the node never keeps data
  // beside an embedded list.
  if (_embedded != nullptr) {
    TLD* list = _embedded;
    _embedded = nullptr;
    _setEmbedded(0);
    delete list;
    _throw(TLD_ERROR_DATA_AND_EMBEDDED, nullptr, 0, nullptr);
  }
  _data = data;
  if (data == nullptr) _localOptions &= ~static_cast<unsigned>(TLD_OPTION_OWN_DATA);
  _setEmbedded(0);
}

void TLD::CopyData(unsigned char* source, unsigned length, unsigned capacity) {
  SetData(nullptr);
  if (length == 0) {
    SetLength(0);
    return;
  }
  // A capacity below the length is raised to it: length 10 with capacity 4 gives capacity 10.
  if (capacity == 0 || capacity < length) capacity = length;
  if (capacity <= sizeof(_buffer)) {
    _data = _buffer;
    _inBuffer = 1;
  } else {
    _data = _new(capacity);
    _inBuffer = 0;
  }
  if (source != nullptr)
    std::memcpy(_data, source, length);
  else if (_inBuffer == 1)
    std::memset(_buffer, 0, length);  // the inline buffer may hold earlier bytes; heap blocks come zeroed
  // Bytes of the inline buffer after the data are zeroed, so nothing from earlier contents lingers
  // past length.
  if (_inBuffer == 1) std::memset(_buffer + length, 0, sizeof(_buffer) - length);
  _localOptions |= TLD_OPTION_OWN_DATA;
  SetLength(length);
}

// --- Sizes --------------------------------------------------------------------------------------

unsigned TLD::GetHeaderLength() const { return 1u + _getTagLength() + _getLengthLength(); }

// For a container, _length is its list's encoded size only when nodes were added with addLength
// set to 1.
unsigned TLD::GetTLDLength() const { return GetHeaderLength() + _length; }

// Counts this node and the peers after it, never nodes before it in the chain.
unsigned TLD::GetTLDAndPeerLength() const {
  unsigned total = 0;
  for (const TLD* node = this; node != nullptr; node = node->_peer) total += node->GetTLDLength();
  return total;
}

// --- Clearing -----------------------------------------------------------------------------------

void TLD::Clear() {
  // Frees a chain and every subtree below it without recursion, however deep the nesting: while
  // the current node has an embedded list, the list's first node is rotated up in front of it
  // (the rest of the list stays with the current node). A node is deleted only once it has
  // neither an embedded list nor a peer, so its own Clear has nothing to walk.
  auto freeChain = [](TLD* current) {
    // Trace for A holding B then C: B is rotated in front of A and deleted, then C is rotated in
    // front and deleted, then A. A's own peer is never overwritten, so the walk goes on along the
    // chain.
    while (current != nullptr) {
      TLD* first = current->_embedded;
      if (first != nullptr) {
        current->_embedded = first->_peer;
        first->_peer = current;
        current = first;
      } else {
        TLD* next = current->_peer;
        current->_peer = nullptr;
        delete current;
        current = next;
      }
    }
  };
  // Both links are cut before freeing, so the deleted nodes cannot reach back into this node.
  TLD* peers = _peer;
  _peer = nullptr;
  freeChain(peers);
  TLD* embedded = _embedded;
  _embedded = nullptr;
  freeChain(embedded);
  // The embedded list is already gone here, so SetData cannot raise its data-and-embedded error.
  SetData(nullptr);
  SetLength(0);
  SetTag(0);
}

// --- Control byte -------------------------------------------------------------------------------

void TLD::_controlAdmin(TLD_CONTROL field, unsigned char& control, unsigned char& value, unsigned set) {
  // A field past TAG_LENGTH is out of range, and a read of one reports 0.
  if (static_cast<unsigned>(field) > TLD_CONTROL_TAG_LENGTH) {
    if (set == 0) value = 0;
    _throw(TLD_ERROR_OUT_OF_RANGE, nullptr, 0, nullptr);
    return;
  }
  const ControlField& f = kControlFields[field];
  if (set == 0) {
    value = static_cast<unsigned char>((control & f.mask) >> f.shift);
    return;
  }
  // The field's old bits are cleared, then the value is masked to the field's width: tag length
  // with value 3 gives 0xC0, while value 4 shifts to 0x100 and masks to 0.
  control = static_cast<unsigned char>(control & ~f.mask);
  if (value != 0) control = static_cast<unsigned char>(control | ((value << f.shift) & f.mask));
}

// Adds one to the two-bit field, so a tag takes 1 to 4 bytes; the three-bit length field gives 1
// to 8.
unsigned char TLD::_getTagLength() const {
  unsigned char control = _control, value = 0;
  _controlAdmin(TLD_CONTROL_TAG_LENGTH, control, value, 0);
  return static_cast<unsigned char>(value + 1);
}

unsigned char TLD::_getLengthLength() const {
  unsigned char control = _control, value = 0;
  _controlAdmin(TLD_CONTROL_LENGTH_LENGTH, control, value, 0);
  return static_cast<unsigned char>(value + 1);
}

unsigned char TLD::_getEmbedded() const {
  unsigned char control = _control, value = 0;
  _controlAdmin(TLD_CONTROL_EMBEDDED, control, value, 0);
  return value != 0 ? 1 : 0;
}

void TLD::_setTagLength(unsigned tag) {
  unsigned char value = static_cast<unsigned char>(CalculateMinimumSizeToStoreNumber(tag) - 1);
  _controlAdmin(TLD_CONTROL_TAG_LENGTH, _control, value, 1);
}

void TLD::_setLengthLength(unsigned length) {
  unsigned char value = static_cast<unsigned char>(CalculateMinimumSizeToStoreNumber(length) - 1);
  _controlAdmin(TLD_CONTROL_LENGTH_LENGTH, _control, value, 1);
}

// Only the low bit of embedded counts: 2 clears the flag.
void TLD::_setEmbedded(unsigned embedded) {
  unsigned char value = static_cast<unsigned char>(embedded & 1);
  _controlAdmin(TLD_CONTROL_EMBEDDED, _control, value, 1);
}
