// Node memory: the class's own operator new and operator delete recycle node blocks instead of
// giving them back to the heap.
//
// A released block carries its own link (it holds no node any more), so keeping it costs no
// allocation and operator delete can neither fail nor throw. Released blocks wait on one shared
// last-in, first-out list, locked while multi-threaded mode is on. In that mode each thread also
// keeps a bounded cache of blocks in front of the shared list, so a thread that creates and deletes
// nodes takes no lock at all most of the time; the cache goes back to the shared list in one step
// when it is full and when its thread ends. Within a thread, the block deleted last is the next one
// handed out; blocks that move between threads through the shared list keep no particular order.
// With the mode off there is neither lock nor cache: the shared list is used directly.
#include <cstring>
#include <mutex>

#include "TLDInternals.h"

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

// A released block, linked to the next one through the word at kLinkOffset; the rest of it is
// left as its last node left it.
struct FreeBlock;

constexpr std::size_t kLinkOffset = TLDInternals::freeLinkOffset();
static_assert(kLinkOffset % alignof(FreeBlock*) == 0 && kLinkOffset + sizeof(FreeBlock*) <= sizeof(TLD),
              "the link fits an aligned word of the block");

inline FreeBlock* nextOf(FreeBlock* block) {
  FreeBlock* next;
  std::memcpy(&next, reinterpret_cast<char*>(block) + kLinkOffset, sizeof next);
  return next;
}

inline void setNext(FreeBlock* block, FreeBlock* next) {
  std::memcpy(reinterpret_cast<char*>(block) + kLinkOffset, &next, sizeof next);
}

// Under AddressSanitizer a block waiting in the pool is poisoned but for its link, so a node used
// after its deletion is still caught although its memory never goes back to the heap.
inline FreeBlock* released(void* block, FreeBlock* next) {
  FreeBlock* entry = static_cast<FreeBlock*>(block);
  setNext(entry, next);
#if defined(TAGWIRE_ASAN)
  char* bytes = static_cast<char*>(block);
  ASAN_POISON_MEMORY_REGION(bytes, kLinkOffset);
  ASAN_POISON_MEMORY_REGION(bytes + kLinkOffset + sizeof(FreeBlock*), sizeof(TLD) - kLinkOffset - sizeof(FreeBlock*));
#endif
  return entry;
}

// A block handed out again, as its last user left it: the constructor sets every field.
inline void* takenOut(FreeBlock* block, FreeBlock** next) {
#if defined(TAGWIRE_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(TLD));
#endif
  *next = nextOf(block);
  return block;
}

// The shared list. Constant-initialized (std::mutex has a constexpr constructor) and never
// destroyed, so nodes created or deleted by other libraries' static constructors and destructors
// still find it.
struct SharedList {
  FreeBlock* first;
  std::mutex mutex;
};
union SharedListStorage {
  constexpr SharedListStorage() : list{nullptr, {}} {}
  ~SharedListStorage() {}
  SharedList list;
};
SharedListStorage shared;

// The most blocks a thread keeps for itself; a full cache goes to the shared list whole, and an
// empty one takes up to kRefill blocks from it under one lock.
constexpr unsigned kCacheLimit = 256;
constexpr unsigned kRefill = 64;

enum CacheState : unsigned char {
  kUnused = 0,     // its hand-back at thread end is not arranged yet
  kInUse = 1,      // holds blocks, handed back when the thread ends
  kHandedBack = 2  // the thread is ending: blocks go straight to the shared list
};

// Trivially destructible, so it is zero before any code of the thread runs and stays usable by
// thread-exit code that runs after the hand-back.
struct ThreadCache {
  FreeBlock* first;  // the block deleted last
  FreeBlock* last;   // the oldest, so the whole cache joins the shared list without a walk
  unsigned count;
  CacheState state;
};
// Initial-exec: the cache is reached at a fixed offset from the thread pointer instead of through a
// call to __tls_get_addr on every allocation; its 24 bytes fit the static TLS that the loader keeps
// for libraries, even when this one is loaded with dlopen.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local ThreadCache cache;

// Joins the chain first..last to the front of the shared list.
void giveToShared(FreeBlock* first, FreeBlock* last) {
  std::lock_guard<std::mutex> lock(shared.list.mutex);
  setNext(last, shared.list.first);
  shared.list.first = first;
}

void handBack() {
  if (cache.count != 0) giveToShared(cache.first, cache.last);
  cache.first = cache.last = nullptr;
  cache.count = 0;
}

// A thread's cache goes back to the shared list when the thread ends; later deletions on that
// thread (by other thread-exit code) go straight to the shared list.
struct CacheHandBack {
  ~CacheHandBack() {
    handBack();
    cache.state = kHandedBack;
  }
};

// Whether this thread may keep blocks in its cache; arranges the hand-back on first use.
inline bool cacheUsable() {
  if (cache.state == kInUse) return true;
  if (cache.state == kHandedBack) return false;
  thread_local CacheHandBack handBackAtExit;
  (void)handBackAtExit;
  cache.state = kInUse;
  return true;
}

// Moves up to kRefill blocks from the shared list into the empty cache, keeping their order.
void refill() {
  std::lock_guard<std::mutex> lock(shared.list.mutex);
  FreeBlock* first = shared.list.first;
  if (first == nullptr) return;
  FreeBlock* last = first;
  unsigned count = 1;
  for (FreeBlock* next = nextOf(last); next != nullptr && count < kRefill; next = nextOf(last)) {
    last = next;
    ++count;
  }
  shared.list.first = nextOf(last);
  setNext(last, nullptr);
  cache.first = first;
  cache.last = last;
  cache.count = count;
}

// The shared list, locked or not.
void* popShared(bool locking) {
  if (locking) shared.list.mutex.lock();
  void* block = nullptr;
  if (shared.list.first != nullptr) block = takenOut(shared.list.first, &shared.list.first);
  if (locking) shared.list.mutex.unlock();
  return block;
}

void pushShared(void* block, bool locking) {
  if (locking) shared.list.mutex.lock();
  shared.list.first = released(block, shared.list.first);
  if (locking) shared.list.mutex.unlock();
}

}  // namespace

bool TLD::_isMultiThreaded = true;

void TLD::SetMultiThreaded(bool on) { _isMultiThreaded = on; }

bool TLD::GetMultiThreaded() { return _isMultiThreaded; }

void* TLD::operator new(std::size_t size) {
  if (size == sizeof(TLD)) {
    if (!_isMultiThreaded) {
      if (void* block = popShared(false)) return block;
    } else if (cacheUsable()) {
      if (cache.count == 0) refill();
      if (cache.count != 0) {
        --cache.count;
        void* block = takenOut(cache.first, &cache.first);
        if (cache.count == 0) cache.last = nullptr;
        return block;
      }
    } else if (void* block = popShared(true)) {
      return block;
    }
  }
  return _new(static_cast<unsigned>(size));
}

void TLD::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  if (!_isMultiThreaded) {
    pushShared(block, false);
    return;
  }
  if (!cacheUsable()) {
    pushShared(block, true);
    return;
  }
  if (cache.count == kCacheLimit) handBack();
  cache.first = released(block, cache.first);
  if (cache.count == 0) cache.last = cache.first;
  ++cache.count;
}
