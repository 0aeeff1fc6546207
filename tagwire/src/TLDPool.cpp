// Node memory: the class's own operator new and operator delete recycle node blocks instead of
// giving them back to the heap.
//
// A released block carries its own link (it holds no node any more), so keeping it costs no
// allocation and operator delete can neither fail nor throw. In multi-threaded mode each thread
// keeps a bounded last-in, first-out cache of blocks, so a thread that creates and deletes nodes
// takes no lock most of the time; behind the caches one shared list, under one mutex, holds whole
// caches as batches: a full cache goes onto it, and an empty one takes a batch from it, in one step
// each. A thread's cache goes back to the shared list when the thread ends. Within a thread the
// block deleted last is the next one handed out; blocks that move between threads through the
// shared list keep no particular order. With the mode off there is neither lock nor cache: a list
// of its own, used by the one allocating thread.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/static_lock.h"
#include "platform/thread_slot.h"

#include "TLDInternals.h"
#include "TLDLibraryUnload.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAGWIRE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGWIRE_ASAN 1
#endif
#endif
#if defined(TAGWIRE_ASAN)
#include <sanitizer/asan_interface.h>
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
  ASAN_POISON_MEMORY_REGION(bytes + kLinkOffset + sizeof(FreeBlock*),
                            sizeof(TLD) - kLinkOffset - sizeof(FreeBlock*));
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

// The shared list. Constant-initialized (the lock too) and never destroyed, so nodes created or deleted by
// other libraries' static constructors and destructors still find it.
struct SharedList {
  FreeBlock* first;
  platform::StaticLock mutex;
};
union SharedListStorage {
  constexpr SharedListStorage() : list{nullptr, {}} {}
  ~SharedListStorage() {}
  SharedList list;
};
SharedListStorage shared;

// The most blocks a thread keeps for itself; a full cache goes to the shared list whole, and an
// empty one takes the shared list's top batch.
constexpr unsigned kCacheLimit = 256;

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
#if !defined(_WIN32)  // Windows: see usableCache
// Initial-exec: the cache is reached at a fixed offset from the thread pointer instead of through a
// call to __tls_get_addr on every allocation. Its 24 bytes come from static TLS; glibc keeps a
// reserve of it for libraries that use this model, so loading with dlopen works too.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local ThreadCache cache;
#endif

// The shared list is a stack of batches: whole thread caches. The first block of a batch records
// the batch's last block and its size, so a batch joins or leaves the list in one step, never a
// walk along its blocks under the lock.
struct BatchHead {
  FreeBlock* last;
  unsigned count;
};
constexpr std::size_t kBatchOffset = kLinkOffset - 2 * sizeof(void*);
static_assert(kBatchOffset % alignof(BatchHead) == 0 && sizeof(BatchHead) <= 2 * sizeof(void*),
              "the batch record fits the two words before the link");

inline BatchHead batchOf(FreeBlock* first) {
  char* at = reinterpret_cast<char*>(first) + kBatchOffset;
  BatchHead batch;
#if defined(TAGWIRE_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(at, sizeof batch);
#endif
  std::memcpy(&batch, at, sizeof batch);
#if defined(TAGWIRE_ASAN)
  ASAN_POISON_MEMORY_REGION(at, sizeof batch);
#endif
  return batch;
}

inline void setBatch(FreeBlock* first, BatchHead batch) {
  char* at = reinterpret_cast<char*>(first) + kBatchOffset;
#if defined(TAGWIRE_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(at, sizeof batch);
#endif
  std::memcpy(at, &batch, sizeof batch);
#if defined(TAGWIRE_ASAN)
  ASAN_POISON_MEMORY_REGION(at, sizeof batch);
#endif
}

// Puts the batch first..last of count blocks on top of the shared list.
void pushBatch(FreeBlock* first, FreeBlock* last, unsigned count) {
  setBatch(first, {last, count});
  std::lock_guard<platform::StaticLock> lock(shared.list.mutex);
  setNext(last, shared.list.first);
  shared.list.first = first;
}

void handBack(ThreadCache& c) {
  if (c.count != 0) pushBatch(c.first, c.last, c.count);
  c.first = c.last = nullptr;
  c.count = 0;
}

// A thread's cache goes back to the shared list when the thread ends; later deletions on that
// thread (by other thread-exit code) go straight to the shared list.
#if defined(_WIN32)
// mingw releases a thread's emulated thread-local storage before thread-local destructors run,
// so there the cache lives in memory of its own, found through a thread slot whose clean-up
// hands it back.
void PLATFORM_THREAD_SLOT_CLEANUP handBackAtThreadEnd(void* cache) {
  handBack(*static_cast<ThreadCache*>(cache));
  std::free(cache);
}
platform::ThreadSlot cacheSlot(&handBackAtThreadEnd);
// Set once the library is being unloaded: what its static destructors still allocate or delete
// goes straight to the shared list, and no new slot is made.
std::atomic<bool> cachesReleased{false};

// This thread's cache, or null when it cannot have one (it ends, memory is short, or the
// library is being unloaded).
inline ThreadCache* usableCache() {
  if (void* cache = cacheSlot.get()) return static_cast<ThreadCache*>(cache);
  if (cachesReleased.load(std::memory_order_relaxed)) return nullptr;
  void* cache = std::calloc(1, sizeof(ThreadCache));
  if (cache == nullptr) return nullptr;
  if (!cacheSlot.set(cache)) {
    std::free(cache);
    return nullptr;
  }
  return static_cast<ThreadCache*>(cache);
}
}  // namespace

// The slot's clean-up is the library's code: once the library is unloaded, a thread that ends
// must find no slot to call it through. Releasing the slot hands every thread's cache back.
void tagwireReleaseThreadCaches() {
  cachesReleased.store(true, std::memory_order_relaxed);
  cacheSlot.release();
}

namespace {
#else
struct CacheHandBack {
  ~CacheHandBack() {
    handBack(cache);
    cache.state = kHandedBack;
  }
};

// This thread's cache, or null once it was handed back; arranges the hand-back on first use.
inline ThreadCache* usableCache() {
  if (cache.state == kInUse) return &cache;
  if (cache.state == kHandedBack) return nullptr;
  thread_local CacheHandBack handBackAtExit;
  (void)handBackAtExit;
  cache.state = kInUse;
  return &cache;
}
#endif

// Moves the top batch of the shared list into the empty cache.
void refill(ThreadCache& cache) {
  FreeBlock* first;
  BatchHead batch;
  {
    std::lock_guard<platform::StaticLock> lock(shared.list.mutex);
    first = shared.list.first;
    if (first == nullptr) return;
    batch = batchOf(first);
    shared.list.first = nextOf(batch.last);
  }
  setNext(batch.last, nullptr);
  cache.first = first;
  cache.last = batch.last;
  cache.count = batch.count;
}

// One block from or to the shared list, for a thread whose cache is handed back.
void* popOneShared() {
  std::lock_guard<platform::StaticLock> lock(shared.list.mutex);
  FreeBlock* first = shared.list.first;
  if (first == nullptr) return nullptr;
  const BatchHead batch = batchOf(first);
  FreeBlock* next = nextOf(first);
  if (batch.count > 1) setBatch(next, {batch.last, batch.count - 1});
  shared.list.first = next;
  return takenOut(first, &next);
}

void pushOneShared(void* block) {
  FreeBlock* entry = released(block, nullptr);
  pushBatch(entry, entry, 1);
}

// Single-threaded mode's own list: no lock, no batches.
FreeBlock* singleThreaded = nullptr;

}  // namespace

bool TLD::_isMultiThreaded = true;

void TLD::SetMultiThreaded(bool on) { _isMultiThreaded = on; }

bool TLD::GetMultiThreaded() { return _isMultiThreaded; }

void* TLD::operator new(std::size_t size) {
  if (size == sizeof(TLD)) {
    if (!_isMultiThreaded) {
      if (singleThreaded != nullptr) return takenOut(singleThreaded, &singleThreaded);
    } else if (ThreadCache* const cache = usableCache()) {
      if (cache->count == 0) refill(*cache);
      if (cache->count != 0) {
        --cache->count;
        void* block = takenOut(cache->first, &cache->first);
        if (cache->count == 0)
          cache->last = nullptr;
        else
          __builtin_prefetch(reinterpret_cast<char*>(cache->first) + kLinkOffset);  // the next pop reads it
        return block;
      }
    } else if (void* block = popOneShared()) {
      return block;
    }
  }
  return _new(static_cast<unsigned>(size));
}

void TLD::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  if (!_isMultiThreaded) {
    singleThreaded = released(block, singleThreaded);
    return;
  }
  ThreadCache* const cache = usableCache();
  if (cache == nullptr) {
    pushOneShared(block);
    return;
  }
  if (cache->count == kCacheLimit) handBack(*cache);
  cache->first = released(block, cache->first);
  if (cache->count == 0) cache->last = cache->first;
  ++cache->count;
}
