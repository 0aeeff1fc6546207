// The DLL's entry point: when a program unloads the library while it keeps running, the library
// gives back what would otherwise call into its unloaded image.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "../TLDLibraryUnload.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // A null `reserved` means FreeLibrary. At process exit (not null) the other threads are already
  // gone, possibly holding the pool's lock, and the image stays mapped to the end: nothing to do.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) tagwireReleaseThreadCaches();
  return TRUE;
}
