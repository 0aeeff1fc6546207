// A program that uses tagwire.dll the way a host that loads it on demand does: LoadLibrary,
// nodes made and deleted on several threads, FreeLibrary, and then threads that end and a
// normal return from main. It binds to the DLL only through GetProcAddress, so unloading it
// really unmaps it. Prints each step; "done" and status 0 mean nothing crashed or hung.
//   tagwire_unload_probe <tagwire.dll> <scenario>
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tagwire/TLD.h"  // for sizeof(TLD) only: nothing of the library is linked

namespace {

// The library's functions, as its export table names them (members are thiscall on 32-bit).
struct Library {
  HMODULE module = nullptr;
  void*(__cdecl* allocate)(unsigned) = nullptr;                        // TLD::operator new
  void(__attribute__((thiscall)) * construct)(void*, unsigned) = nullptr;  // TLD::TLD(unsigned)
  unsigned(__attribute__((thiscall)) * tag)(const void*) = nullptr;       // TLD::GetTag
  void(__attribute__((thiscall)) * destroy)(void*) = nullptr;             // deleting ~TLD
};

Library gLibrary;

[[noreturn]] void fail(const char* what) {
  std::printf("FAILED: %s (error %lu)\n", what, GetLastError());
  std::fflush(stdout);
  ExitProcess(2);
}

template <typename Function>
void bind(Function& function, const char* name) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(gLibrary.module, name)));
  if (function == nullptr) fail(name);
}

void load(const char* path) {
  gLibrary.module = LoadLibraryA(path);
  if (gLibrary.module == nullptr) fail("LoadLibrary");
  bind(gLibrary.allocate, "_ZN3TLDnwEj");
  bind(gLibrary.construct, "_ZN3TLDC1Ej");
  bind(gLibrary.tag, "_ZNK3TLD6GetTagEv");
  bind(gLibrary.destroy, "_ZN3TLDD0Ev");
  std::printf("loaded\n");
}

void unload() {
  if (!FreeLibrary(gLibrary.module)) fail("FreeLibrary");
  gLibrary = Library{};
  std::printf("unloaded\n");
}

// Makes and deletes nodes through the library's pool: the thread gets a cache of its own.
void useNodes(unsigned firstTag) {
  void* nodes[8];
  for (unsigned i = 0; i < 8; ++i) {
    nodes[i] = gLibrary.allocate(sizeof(TLD));
    gLibrary.construct(nodes[i], firstTag + i);
  }
  for (unsigned i = 0; i < 8; ++i) {
    if (gLibrary.tag(nodes[i]) != firstTag + i) fail("a node lost its tag");
    gLibrary.destroy(nodes[i]);
  }
}

// A worker that uses the library, says so, and ends when told to.
struct Worker {
  HANDLE used = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE end = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  unsigned firstTag = 0;

  static DWORD WINAPI run(void* self) {
    Worker& w = *static_cast<Worker*>(self);
    useNodes(w.firstTag);
    SetEvent(w.used);
    WaitForSingleObject(w.end, INFINITE);
    return 0;
  }
  void start(unsigned tag) {
    firstTag = tag;
    thread = CreateThread(nullptr, 0, &Worker::run, this, 0, nullptr);
    if (thread == nullptr) fail("CreateThread");
    WaitForSingleObject(used, INFINITE);
  }
  void finish() {
    SetEvent(end);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tagwire_unload_probe <tagwire.dll> <scenario>\n");
    return 64;
  }
  const char* dll = argv[1];
  const std::string scenario = argv[2];
  _setmode(_fileno(stdout), _O_BINARY);  // the steps end in LF alone
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  Worker worker;
  if (scenario == "thread-ends-after-unload") {
    // Two threads hold caches when the library goes; one of them ends afterwards, then main.
    load(dll);
    worker.start(100);
    useNodes(200);
    unload();
    worker.finish();
    std::printf("thread ended\n");
  } else if (scenario == "ended-thread-then-unload") {
    // A thread that used the library ends first (its cache goes back), then the library goes.
    load(dll);
    worker.start(100);
    worker.finish();
    useNodes(200);
    unload();
  } else if (scenario == "reload") {
    // Unloaded and loaded again: the second image makes a slot of its own.
    load(dll);
    worker.start(100);
    useNodes(200);
    unload();
    load(dll);
    useNodes(300);
    Worker second;
    second.start(400);
    second.finish();
    unload();
    worker.finish();
  } else if (scenario == "exit-while-loaded") {
    // No FreeLibrary: the process ends with the library loaded and a thread still holding a cache.
    load(dll);
    worker.start(100);
    useNodes(200);
  } else {
    std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
    return 64;
  }
  std::printf("done\n");
  return 0;  // the process ends here, through the C runtime's exit
}
