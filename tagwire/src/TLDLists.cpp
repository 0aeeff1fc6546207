// The peer chain and the embedded list: building, walking and taking apart.
#include "tagwire/TLD.h"

namespace {

// The final node of the chain through node (node itself when it has no peers).
TLD* lastOf(TLD* node) {
  for (TLD* next = node->GetPeer(); next != nullptr; next = next->GetPeer()) node = next;
  return node;
}

}  // namespace

// Two chains that share any node end in the same node, so comparing the ends refuses a node that
// is already in the chain, this node itself and a chain that runs into this one: each would make
// the chain own a node twice (a loop, and a double free when it is deleted).
void TLD::AddPeer(TLD& node) {
  TLD* last = lastOf(this);
  if (lastOf(&node) == last) {
    _throw(TLD_ERROR_INVALID_ARGUMENT, nullptr, 0, nullptr);
    return;
  }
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
  // This node, a chain through this node, or a node already in the list would be owned twice.
  TLD* nodeLast = &node;
  bool holdsThis = &node == this;
  for (TLD* next = node._peer; next != nullptr && !holdsThis; next = next->_peer) {
    holdsThis = next == this;
    nodeLast = next;
  }
  TLD* listLast = _embedded != nullptr ? lastOf(_embedded) : nullptr;
  if (holdsThis || listLast == nodeLast) {
    _throw(TLD_ERROR_INVALID_ARGUMENT, nullptr, 0, nullptr);
    return;
  }
  if (_data != nullptr) {
    _throw(TLD_ERROR_DATA_AND_EMBEDDED, nullptr, 0, nullptr);
    SetData(nullptr);  // also frees a list held beside the data
    listLast = _embedded != nullptr ? lastOf(_embedded) : nullptr;
  }
  if (listLast == nullptr)
    _embedded = &node;
  else
    listLast->_peer = &node;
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
