// What the library does when Windows unloads it (FreeLibrary): the node pool's per-thread
// caches are found through a thread slot whose clean-up is the library's code, so the slot
// must be gone before the code is.
#ifndef TAGWIRE_TLD_LIBRARY_UNLOAD_H
#define TAGWIRE_TLD_LIBRARY_UNLOAD_H

#if defined(_WIN32)
// Hands every thread's cache back to the shared list and gives the thread slot back; a thread
// that ends afterwards calls nothing of the library.
void tagwireReleaseThreadCaches();
#endif

#endif  // TAGWIRE_TLD_LIBRARY_UNLOAD_H
