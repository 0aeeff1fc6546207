// The peer chain and the embedded list: building, walking and taking apart.
#include "tagwire/TLD.h"

void TLD::AddPeer(TLD& node) {
  TLD* last = this;
  while (last->_peer != nullptr) last = last->_peer;
  last->_peer = &node;
}

TLD* TLD::GetPeer() const { return _peer; }

TLD& TLD::GetPeerAt(unsigned index) const {
  const TLD* node = this;
  for (unsigned step = 0; step < index; ++step) {
    node = node->_peer;
    if (node == nullptr) return _throw(TLD_ERROR_OUT_OF_RANGE, nullptr, 0, nullptr);
  }
  return const_cast<TLD&>(*node);
}

unsigned TLD::GetPeerCount(TLD** last) const {
  unsigned count = 0;
  const TLD* node = this;
  while (node->_peer != nullptr) {
    node = node->_peer;
    ++count;
  }
  if (last != nullptr) *last = count == 0 ? nullptr : const_cast<TLD*>(node);
  return count;
}

TLD* TLD::RemovePeer() {
  TLD* next = _peer;
  if (next != nullptr) {
    _peer = next->_peer;
    next->_peer = nullptr;
  }
  return next;
}

void TLD::AddEmbedded(TLD& node, unsigned addLength) {
  if (_data != nullptr) {
    _throw(TLD_ERROR_DATA_AND_EMBEDDED, nullptr, 0, nullptr);
    SetData(nullptr);
  }
  if (_embedded == nullptr)
    _embedded = &node;
  else
    _embedded->AddPeer(node);
  if (addLength == 1) SetLength(GetLength() + node.GetTLDAndPeerLength());
  _setEmbedded(1);
}

TLD* TLD::GetEmbedded() const { return _embedded; }

TLD& TLD::GetEmbeddedAt(unsigned index) const {
  if (index < GetEmbeddedCount()) return _embedded->GetPeerAt(index);
  return _throw(TLD_ERROR_OUT_OF_RANGE, nullptr, 0, nullptr);
}

unsigned TLD::GetEmbeddedCount() const {
  return _embedded == nullptr ? 0 : 1 + _embedded->GetPeerCount(nullptr);
}

TLD* TLD::RemoveEmbedded() {
  TLD* first = _embedded;
  if (first == nullptr) return nullptr;
  _embedded = first->_peer;
  if (_embedded == nullptr) _setEmbedded(0);
  first->_peer = nullptr;
  // A length that was never maintained (nodes added without their length) stops at 0 rather
  // than wrapping around to a huge value.
  const unsigned removed = first->GetTLDLength();
  SetLength(removed <= _length ? _length - removed : 0);
  return first;
}
