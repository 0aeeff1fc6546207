// Copying and comparison of nodes.
#include "TLDInternals.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

TLD::TLD(const TLD& source, unsigned copyData) { Copy(source, copyData); }

namespace {

// Whether node lies in the tree that owner owns: its chain after it and every embedded list below.
bool ownedBy(const TLD& owner, const TLD& node) {
  std::vector<const TLD*> chains;
  if (TLDInternals::peer(owner) != nullptr) chains.push_back(TLDInternals::peer(owner));
  if (TLDInternals::embedded(owner) != nullptr) chains.push_back(TLDInternals::embedded(owner));
  while (!chains.empty()) {
    const TLD* chain = chains.back();
    chains.pop_back();
    for (; chain != nullptr; chain = TLDInternals::peer(*chain)) {
      if (chain == &node) return true;
      if (TLDInternals::embedded(*chain) != nullptr) chains.push_back(TLDInternals::embedded(*chain));
    }
  }
  return false;
}

}  // namespace

void TLD::Copy(const TLD& source, unsigned copyData) {
  if (&source == this) return;

  // Subtrees are copied from a work list rather than by recursion, so nesting depth costs heap,
  // not stack. Each entry is a source chain and the empty node that becomes its first copy.
  struct Pending {
    const TLD* source;
    TLD* target;
  };
  auto copyChain = [&copyData](const TLD& first) {
    std::unique_ptr<TLD> head(new TLD(0));
    std::vector<Pending> work;
    work.push_back({&first, head.get()});
    while (!work.empty()) {
      const TLD* from = work.back().source;
      TLD* to = work.back().target;
      work.pop_back();
      for (;;) {
        to->_control = from->_control;
        to->_tag = from->_tag;
        to->_length = from->_length;
        to->_localOptions = from->_localOptions & ~static_cast<unsigned>(TLD_OPTION_OWN_DATA);
        if (from->_embedded != nullptr) {
          to->_embedded = new TLD(0);
          work.push_back({from->_embedded, to->_embedded});
        } else if (from->_data == nullptr) {
          // A node without data is copied without data; inventing zero bytes for its length
          // would make the copy differ from its source.
        } else if (copyData == 1) {
          to->CopyData(from->_data, from->_length, 0);
        } else {
          to->_data = from->_data;  // referred to, not owned
        }
        from = from->_peer;
        if (from == nullptr) break;
        to->_peer = new TLD(0);
        to = to->_peer;
      }
    }
    return head;
  };

  // The copy is built under a temporary head first and moved into this node at the end: source
  // may be a node that this node owns (a peer, an embedded node), which Clear would free before
  // it was read. A failed allocation leaves this node as it was.
  std::unique_ptr<TLD> head;
  try {
    // Data referred to in a source that this node owns would be freed with it by Clear below, so
    // such a source is always copied with its data.
    if (copyData != 1 && ownedBy(*this, source)) copyData = 1;
    head = copyChain(source);
  } catch (const std::bad_alloc&) {
    _throw(TLD_ERROR_NO_MEMORY, nullptr, 0, nullptr);
  }

  Clear();
  TLD& copy = *head;
  _control = copy._control;
  _tag = copy._tag;
  _length = copy._length;
  _localOptions = copy._localOptions;
  if (copy._inBuffer != 0) {
    std::memcpy(_buffer, copy._buffer, sizeof(_buffer));
    _data = _buffer;
    _inBuffer = 1;
  } else {
    _data = copy._data;
    _inBuffer = 0;
  }
  _embedded = copy._embedded;
  _peer = copy._peer;
  // The head gave everything away; it must free nothing.
  copy._data = nullptr;
  copy._inBuffer = 0;
  copy._localOptions = 0;
  copy._embedded = nullptr;
  copy._peer = nullptr;
}

TLD& TLD::operator=(const TLD& source) {
  if (&source != this) Copy(source, 1);
  return *this;
}

int TLD::operator==(const TLD& other) {
  if (_length != other._length || _tag != other._tag) return 0;
  if (_data == nullptr || other._data == nullptr) return _data == other._data ? 1 : 0;
  return std::memcmp(_data, other._data, _length) == 0 ? 1 : 0;
}
