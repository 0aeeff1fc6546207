// Node memory: the class's own operator new and operator delete recycle node blocks through two
// free lists, locked while multi-threaded mode is on.
#include <mutex>
#include <new>

#include "tagwire/TLD.h"

#if defined(__SANITIZE_ADDRESS__)
#  define TAGWIRE_ASAN 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define TAGWIRE_ASAN 1
#  endif
#endif
#if defined(TAGWIRE_ASAN)
#  include <sanitizer/asan_interface.h>
#endif

namespace {

// A cell carries one released node block, or nothing (a spare cell).
struct TLDFreeCell {
  TLDFreeCell* next;
  void* block;
};

// A last-in, first-out list of cells with its own mutex. `locking` is read once by the caller for
// each operation, so a wait and its release always agree.
class TLDFreeList {
 public:
  constexpr TLDFreeList() = default;

  TLDFreeCell* pop(bool locking) {
    if (locking) mutex_.lock();
    TLDFreeCell* cell = first_;
    if (cell != nullptr) first_ = cell->next;
    if (locking) mutex_.unlock();
    return cell;
  }

  void push(TLDFreeCell* cell, bool locking) {
    if (locking) mutex_.lock();
    cell->next = first_;
    first_ = cell;
    if (locking) mutex_.unlock();
  }

 private:
  TLDFreeCell* first_ = nullptr;
  std::mutex mutex_;
};

// Both lists are ready before any code runs (constant initialization) and are never destroyed,
// so nodes created or deleted by other libraries' static constructors and destructors still find
// them.
union TLDFreeLists {
  constexpr TLDFreeLists() : lists() {}
  ~TLDFreeLists() {}
  struct {
    TLDFreeList freeNodes;   // cells that each carry a released node block
    TLDFreeList spareCells;  // cells that carry nothing
  } lists;
};
TLDFreeLists pool;

// Under AddressSanitizer a block waiting in the pool is poisoned, so a node used after its
// deletion is still caught although its memory never goes back to the heap.
inline void markReleased(void* block) {
#if defined(TAGWIRE_ASAN)
  ASAN_POISON_MEMORY_REGION(block, sizeof(TLD));
#else
  (void)block;
#endif
}

inline void markInUse(void* block) {
#if defined(TAGWIRE_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(TLD));
#else
  (void)block;
#endif
}

}  // namespace

bool TLD::_isMultiThreaded = true;

void TLD::SetMultiThreaded(bool on) { _isMultiThreaded = on; }

bool TLD::GetMultiThreaded() { return _isMultiThreaded; }

void* TLD::operator new(std::size_t size) {
  if (size == sizeof(TLD)) {
    const bool locking = _isMultiThreaded;
    TLDFreeCell* cell = pool.lists.freeNodes.pop(locking);
    if (cell != nullptr) {
      void* block = cell->block;
      cell->block = nullptr;
      pool.lists.spareCells.push(cell, locking);
      // Handed out as its last user left it: the constructor sets every field.
      markInUse(block);
      return block;
    }
  }
  return _new(static_cast<unsigned>(size));
}

void TLD::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  const bool locking = _isMultiThreaded;
  TLDFreeCell* cell = pool.lists.spareCells.pop(locking);
  if (cell == nullptr) cell = new (std::nothrow) TLDFreeCell;
  if (cell == nullptr) {
    // Nowhere to keep the block: it goes back to the heap, as the byte array _new made it.
    delete[] static_cast<unsigned char*>(block);
    return;
  }
  cell->block = block;
  markReleased(block);
  pool.lists.freeNodes.push(cell, locking);
}
