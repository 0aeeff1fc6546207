// Hidden subtrees: an embedded list turned into data holding its encoding, and back.
#include <cstring>
#include <memory>

#include "tagwire/TLD.h"

namespace {

// Fills a hidden node's buffer after the encoding: the ASCII-mode bit alone.
constexpr unsigned char kPadding = 0x01;

}  // namespace

TLD::TLD_ERROR TLD::EncodeHiddenTag(unsigned tag, unsigned flags) {
  TLD* node = const_cast<TLD*>(Find(tag, 0));
  if (node == nullptr || node->_embedded == nullptr || node->_data != nullptr) return TLD_ERROR_NONE;

  // The buffer holds the encoding and is never shorter than the node's length: a node whose
  // length disagrees with its list keeps that length, and every later read of length bytes stays
  // inside the block. The bytes after the encoding are 0x01, a control byte in ASCII mode, which
  // never decodes: zeros would decode as invented empty nodes of tag 0.
  const unsigned listSize = node->_embedded->GetTLDAndPeerLength();
  const unsigned bufferSize = listSize > node->_length ? listSize : node->_length;
  // Owned here until the node takes it, so an Encode that throws frees it.
  std::unique_ptr<unsigned char[]> buffer(_new(bufferSize));
  unsigned char* position = buffer.get();
  unsigned size = listSize;
  const TLD_ERROR encoded = Encode(*node->_embedded, &position, size, flags);
  if (encoded != TLD_ERROR_NONE) return encoded;
  if (bufferSize > size) std::memset(buffer.get() + size, kPadding, bufferSize - size);

  std::unique_ptr<TLD> list(node->_embedded);
  node->_embedded = nullptr;
  node->_setEmbedded(0);
  node->_data = buffer.release();
  node->_inBuffer = 0;
  node->_localOptions |= TLD_OPTION_OWN_DATA;

  if (node->_length == size) return TLD_ERROR_NONE;
  return size > node->_length ? TLD_ERROR_OVERFLOW : TLD_ERROR_SIZE_MISMATCH;
}

TLD::TLD_ERROR TLD::DecodeHiddenTag(unsigned tag, unsigned flags) {
  // A pass reveals the nodes found so far; the content it reveals may itself hold hidden nodes,
  // so passes repeat while a pass revealed any. Revealed nodes are containers and are skipped.
  for (bool revealed = true; revealed;) {
    revealed = false;
    std::unique_ptr<TLD> references(FindReference(tag, 0xFFFFFFFF, 0));
    for (TLD* reference = references.get(); reference != nullptr; reference = reference->_peer) {
      TLD& node = reference->GetTLDFromData(0);
      if (node._embedded != nullptr || node._data == nullptr || node._length == 0) continue;
      node._setEmbedded(1);
      // Nodes decoded from now on copy their data: this node's buffer is released below.
      if ((node._localOptions & TLD_OPTION_OWN_DATA) != 0) flags |= TLD_OPTION_OWN_DATA;

      TLD* decoded = nullptr;
      const TLD_ERROR result = Decode(node._data, &decoded, node._length, flags);
      if (result != TLD_ERROR_NONE) return result;
      const unsigned decodedSize = decoded->GetTLDAndPeerLength();
      if (decodedSize != node._length) {
        delete decoded;
        return node._length > decodedSize ? TLD_ERROR_OVERFLOW : TLD_ERROR_SIZE_MISMATCH;
      }
      node.SetData(nullptr);
      node.AddEmbedded(*decoded, 0);
      revealed = true;
    }
  }
  return TLD_ERROR_NONE;
}
