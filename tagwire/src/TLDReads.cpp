// Typed reads: the number or text held under a tag.
#include "tagwire/TLD.h"

unsigned long long TLD::GetBigNumber(unsigned tag, unsigned flags) const {
  const TLD* node = Find(tag, flags);
  if (node == nullptr) {
    if ((flags & TLD_OPTION_REPORT_MISSING) != 0) _throw(TLD_ERROR_NOT_FOUND, nullptr, 0, nullptr);
    return 0;
  }
  // A node with a length but no data (a container, for one) holds no number.
  if (node->_data == nullptr) return 0;
  return GetEndianNumber(node->_data, node->_length, node->GetLocalOption(TLD_OPTION_LITTLE_ENDIAN));
}

unsigned TLD::GetNumber(unsigned tag, unsigned flags) const {
  return static_cast<unsigned>(GetBigNumber(tag, flags));
}

const unsigned char* TLD::GetString(unsigned tag, unsigned flags) {
  TLD* node = const_cast<TLD*>(Find(tag, flags));
  if (node == nullptr) {
    if ((flags & TLD_OPTION_REPORT_MISSING) != 0) _throw(TLD_ERROR_NOT_FOUND, nullptr, 0, nullptr);
    return nullptr;
  }
  if (node->_data == nullptr || node->_length == 0) return nullptr;
  const unsigned length = node->_length;
  if (node->_data[length - 1] != 0) {
    // CopyData releases the node's data before copying, so the bytes are copied elsewhere first.
    // The new capacity leaves room for the terminator, which CopyData zeroes.
    TLD copy(0, length, node->_data, 1);
    node->CopyData(copy._data, length, length + 1);
    node->SetLength(length);
  }
  return node->_data;
}
