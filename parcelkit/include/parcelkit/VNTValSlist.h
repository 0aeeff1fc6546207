// VNTValSlist<T>: a linked list of values, each held by copy.
//
// The list owns its nodes and their values. It has no lock: one list must not
// be used from two threads at once. A Cursor walks it forward:
//
//   VNTValSlist<VNTString>::Cursor c(list);
//   while (c.next()) use(c.value());
#pragma once

#include "parcelkit/VNTBoundsException.h"

template <class T>
class VNTValSlist {
  struct Node {
    Node* previous;  // the node that was last when this one was linked in
    Node* next;
    T value;
  };

 public:
  class Cursor {
   public:
    explicit Cursor(const VNTValSlist& list) : _list(&list) {}

    // Moves to the first element on the first call and to the next one after;
    // true while it stands on an element, false for good once the list ends.
    bool next() {
      if (_ended) return false;
      _current = _current ? _current->next : _list->_first;
      if (!_current) _ended = true;
      return _current != 0;
    }

    // The element the cursor stands on; only after next() returned true.
    T& value() const { return _current->value; }

   private:
    const VNTValSlist* _list;
    Node* _current = 0;
    bool _ended = false;
  };

  VNTValSlist() = default;
  VNTValSlist(const VNTValSlist&) = delete;
  VNTValSlist& operator=(const VNTValSlist&) = delete;
  ~VNTValSlist() { clear(); }

  // Appends a copy of `value`. On std::bad_alloc the list is unchanged.
  void append(const T& value) {
    Node* node = new Node{_last, 0, value};
    if (_last) {
      _last->next = node;
    } else {
      _first = node;
    }
    _last = node;
    ++_count;
  }

  unsigned count() const { return _count; }

  // The element at a zero-based index; VNTBoundsException when there is none.
  T& operator[](unsigned index) { return nodeAt(index)->value; }
  const T& operator[](unsigned index) const { return nodeAt(index)->value; }

  // Destroys every node; an exception from one node is swallowed and the walk
  // goes on.
  void clear() {
    Node* node = _first;
    while (node) {
      Node* next = node->next;
      try {
        delete node;
      } catch (...) {
      }
      node = next;
    }
    _first = _last = 0;
    _count = 0;
  }

 private:
  Node* nodeAt(unsigned index) const {
    if (index >= _count) throw VNTBoundsException();
    Node* node = _first;
    for (unsigned i = 0; i < index && node; ++i) node = node->next;
    if (!node) throw VNTBoundsException();
    return node;
  }

  Node* _first = 0;
  Node* _last = 0;
  unsigned _count = 0;
};
