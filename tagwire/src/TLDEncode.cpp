// Encoding a chain of nodes, with all its subtrees, into its binary form.
#include "tagwire/TLD.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

unsigned headerByteOrder(unsigned flags) {
  if ((flags & TLD::TLD_OPTION_EXPLICIT_ENDIAN) != 0)
    return (flags & TLD::TLD_OPTION_LITTLE_ENDIAN) != 0 ? 1 : 0;
  return TLD::IsNativeEndianLittle();
}

// An open container: the byte count at which its embedded list must end, and its peer, to be
// written once the list is done. A type of this file only, so the stack of them is not exported
// with class TLD.
struct Resume {
  TLD* peer;
  std::uint64_t end;
};

}  // namespace

TLD::TLD_ERROR TLD::Encode(TLD& first, unsigned char** buffer, unsigned& size, unsigned flags) {
  if (buffer == nullptr) {
    size = 0;
    return TLD_ERROR_INVALID_ARGUMENT;
  }
  const bool allocated = *buffer == nullptr;
  unsigned capacity = size;
  if (!allocated) {
    if (capacity == 0) return TLD_ERROR_SIZE_MISMATCH;
  } else {
    // One allocation at the final size, taken from the lengths the nodes already hold.
    capacity = first.GetTLDAndPeerLength();
    size = 0;
    *buffer = new (std::nothrow) unsigned char[capacity];
    if (*buffer == nullptr) _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }

  unsigned char* const start = *buffer;
  size = 0;
  TLD_ERROR result;
  try {
    result = _encode(&first, buffer, size, capacity, flags);
  } catch (...) {
    if (allocated) delete[] start;
    *buffer = allocated ? nullptr : start;
    size = 0;
    throw;
  }
  if (result == TLD_ERROR_NONE && static_cast<std::uintptr_t>(*buffer - start) != size)
    result = TLD_ERROR_SIZE_MISMATCH;
  if (result != TLD_ERROR_NONE) {
    if (allocated) delete[] start;
    // A caller's buffer is handed back at its start, as on success.
    *buffer = allocated ? nullptr : start;
    size = 0;
    return result;
  }
  *buffer = start;
  return TLD_ERROR_NONE;
}

TLD::TLD_ERROR TLD::_encode(TLD* node, unsigned char** position, unsigned& written, unsigned capacity,
                            unsigned flags) {
  const unsigned littleEndian = headerByteOrder(flags);
  // Depth-first, pre-order: a node, its embedded list, then its peers. The open containers are
  // kept on a heap stack, so nesting depth costs no call stack.
  std::vector<Resume> resume;
  try {
    while (node != nullptr || !resume.empty()) {
      if (node == nullptr) {
        // A container's header states its length; a list that encodes to another size would
        // make the output unreadable, so it is refused rather than written.
        const Resume done = resume.back();
        resume.pop_back();
        if (written != done.end) return written > done.end ? TLD_ERROR_OVERFLOW : TLD_ERROR_SIZE_MISMATCH;
        node = done.peer;
        continue;
      }
      const unsigned tagSize = CalculateMinimumSizeToStoreNumber(node->_tag);
      const unsigned lengthSize = CalculateMinimumSizeToStoreNumber(node->_length);
      const std::uint64_t header = 1 + tagSize + lengthSize;
      // For a container this checks its whole subtree at once, through its length.
      if (header + node->_length + written > capacity) return TLD_ERROR_OVERFLOW;

      unsigned char* out = *position;
      SetEndianNumber(out + 1, node->_tag, littleEndian);
      SetEndianNumber(out + 1 + tagSize, node->_length, littleEndian);
      unsigned char control = 0;
      unsigned char field = static_cast<unsigned char>(node->IsAsciiMode());
      _controlAdmin(TLD_CONTROL_ASCII, control, field, 1);
      field = static_cast<unsigned char>(lengthSize - 1);
      _controlAdmin(TLD_CONTROL_LENGTH_LENGTH, control, field, 1);
      field = node->_embedded != nullptr ? 1 : 0;
      _controlAdmin(TLD_CONTROL_EMBEDDED, control, field, 1);
      field = static_cast<unsigned char>(tagSize - 1);
      _controlAdmin(TLD_CONTROL_TAG_LENGTH, control, field, 1);
      out[0] = control;

      unsigned nodeBytes = static_cast<unsigned>(header);
      if (node->_embedded == nullptr && node->_length > 0) {
        // A node with a length but no data has a body of zero bytes: nothing is read through a
        // null pointer, and the output still matches the lengths it states.
        if (node->_data != nullptr)
          std::memcpy(out + header, node->_data, node->_length);
        else
          std::memset(out + header, 0, node->_length);
        nodeBytes += node->_length;
      }
      written += nodeBytes;
      *position = out + nodeBytes;

      if (node->_embedded != nullptr) {
        resume.push_back({node->_peer, static_cast<std::uint64_t>(written) + node->_length});
        node = node->_embedded;
      } else {
        node = node->_peer;
      }
    }
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }
  return TLD_ERROR_NONE;
}
