// VNTSmrPtr<T>: a reference-counted handle to an object of type T.
//
// Every smart pointer holds a reference block from construction to destruction.
// The block counts the smart pointers that share it (holders) and points to an
// owner count on the heap that counts the blocks referring to the same object.
// Both counts change only atomically, so copies may be made and destroyed on
// different threads; the one that brings a count to zero destroys what it
// guards. The object itself has no lock.
#pragma once

#include "rtbase/rtb_atomic.h"
#include "vantoutilities/VNTSmrPtrImpl.h"

template <class T>
class VNTSmrPtr : public VNTSmrPtrImpl {
 public:
  // A new block: one holder, a fresh owner count of 1, and `object` (null
  // allowed), which the block now owns. If the block cannot be allocated the
  // object is destroyed and std::bad_alloc propagates.
  VNTSmrPtr(T* object = 0) : _block(makeBlock(object)) {}

  VNTSmrPtr(const VNTSmrPtr& other) : VNTSmrPtrImpl(other), _block(other._block) {
    rtb_si_atomic_increment(&_block->holders);
  }

  // Shares the other's block; the block held before is released.
  VNTSmrPtr& operator=(const VNTSmrPtr& other) {
    if (_block != other._block) {
      rtb_si_atomic_increment(&other._block->holders);
      _Release();
      _block = other._block;
    }
    return *this;
  }

  ~VNTSmrPtr() {
    if (_block) _Release();
  }

  T* Get() const { return _block->object; }
  bool IsNull() const { return _block->object == 0; }

  T* operator->() const {
    if (_block->object == 0) raiseNullPointer("operator->()");
    return _block->object;
  }

  T& operator*() const {
    if (_block->object == 0) raiseNullPointer("operator*()");
    return *_block->object;
  }

 private:
  struct Block {
    int holders;
    int* owners;
    T* object;
  };

  static Block* makeBlock(T* object) {
    int* owners = 0;
    try {
      owners = new int(1);
      return new Block{1, owners, object};
    } catch (...) {
      delete owners;
      delete object;
      throw;
    }
  }

  // Drops this holder; the last one destroys the block (and, when it was the
  // last block of its object, the object). Returns the holders left.
  long _Release() {
    long left = rtb_si_atomic_decrement(&_block->holders);
    if (left != 0) return left;
    Block* block = _block;
    try {
      if (block->owners && rtb_si_atomic_decrement(block->owners) == 0) {
        delete block->owners;
        block->owners = 0;
        T* object = block->object;
        block->object = 0;
        delete object;
      }
    } catch (...) {
      // Destroying a block lets nothing escape.
    }
    delete block;
    _block = 0;
    return 0;
  }

  Block* _block;
};
