// Searches by tag: the first match, lists of references to every match, and reading them back.
#include <new>
#include <vector>

#include "TLDInternals.h"

namespace {

// The peers still to be visited once the embedded list in front of them is done. The first few
// live in the walk itself, so searching an ordinary tree touches no heap; deep trees spill over
// into a vector, so nesting depth costs heap, not call stack.
class PendingPeers {
 public:
  bool empty() const { return count_ == 0; }
  void push(const TLD* node) {
    if (count_ < kInline)
      inline_[count_] = node;
    else
      spill_.push_back(node);
    ++count_;
  }
  const TLD* pop() {
    --count_;
    if (count_ < kInline) return inline_[count_];
    const TLD* node = spill_.back();
    spill_.pop_back();
    return node;
  }

 private:
  static const unsigned kInline = 16;
  const TLD* inline_[kInline];
  unsigned count_ = 0;
  std::vector<const TLD*> spill_;
};

// Calls visit(node) for every node in search order from start until it returns false: each node
// of start's chain (only start itself with TLD_OPTION_NO_PEERS), each followed by its whole
// embedded list in the same order unless TLD_OPTION_NO_EMBEDDED.
template <typename Visit>
void walkInSearchOrder(const TLD* start, unsigned flags, Visit visit) {
  const bool descend = (flags & TLD::TLD_OPTION_NO_EMBEDDED) == 0;
  const bool alongChain = (flags & TLD::TLD_OPTION_NO_PEERS) == 0;
  PendingPeers pending;
  for (const TLD* top = start; top != nullptr; top = alongChain ? TLDInternals::peer(*top) : nullptr) {
    if (!visit(top)) return;
    if (!descend) continue;
    const TLD* node = TLDInternals::embedded(*top);
    while (node != nullptr || !pending.empty()) {
      if (node == nullptr) {
        node = pending.pop();
        continue;
      }
      if (!visit(node)) return;
      const TLD* below = TLDInternals::embedded(*node);
      if (below != nullptr) {
        if (TLDInternals::peer(*node) != nullptr) pending.push(TLDInternals::peer(*node));
        node = below;
      } else {
        node = TLDInternals::peer(*node);
      }
    }
  }
}

}  // namespace

const TLD* TLD::Find(unsigned tag, unsigned flags) const { return _findValue(this, tag, flags); }

const TLD* TLD::_findValue(const TLD* start, unsigned tag, unsigned flags) const {
  const TLD* found = nullptr;
  try {
    walkInSearchOrder(start, flags, [&](const TLD* node) {
      if (node->_tag != tag) return true;
      found = node;
      return false;
    });
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }
  return found;
}

TLD* TLD::FindReference(unsigned tag, unsigned maximum, unsigned flags) const {
  if (maximum == 0) return nullptr;
  // The head frees the references made so far if making one fails.
  TLD head(0);
  unsigned count = 0;
  _findReference(*this, head, tag, flags, maximum, count);
  TLD* first = head._peer;
  head._peer = nullptr;
  return first;
}

void TLD::_findReference(const TLD& start, TLD& list, unsigned tag, unsigned flags, unsigned maximum,
                         unsigned& count) const {
  if (count >= maximum) return;
  // Each reference is appended at the remembered end of the list, so n matches cost time linear
  // in n rather than a walk of the list per match.
  TLD* last = &list;
  while (last->_peer != nullptr) last = last->_peer;
  try {
    walkInSearchOrder(&start, flags, [&](const TLD* node) {
      if (node->_tag != tag) return true;
      TLD* reference = new TLD(tag, static_cast<unsigned>(sizeof(TLD*)),
                               reinterpret_cast<unsigned char*>(const_cast<TLD*>(node)), 0);
      last->_peer = reference;
      last = reference;
      return ++count < maximum;
    });
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }
}

TLD& TLD::GetTLDFromData(unsigned index) const {
  const TLD& reference = GetPeerAt(index);
  // A reference holds a whole node address: its length is the size of one, and it never owns
  // the node it points at. An owned data block of that size is data, not a reference.
  if (reference._length == sizeof(TLD*) && reference._data != nullptr &&
      (reference._localOptions & TLD_OPTION_OWN_DATA) == 0)
    return *reinterpret_cast<TLD*>(reference._data);
  return _throw(TLD_ERROR_NOT_REFERENCE, nullptr, 0, nullptr);
}
