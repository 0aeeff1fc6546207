// What of VantoUtilities a shared library that takes it in hands on to its callers.
//
// VANTO_SHARED_API marks what such a library exports and its callers may also
// link from the static library themselves (a copy of it does no harm).
//
// VNTLOG_API marks the log, of which a process has exactly one. On ELF it keeps
// default visibility and the dynamic linker binds the library's and the
// caller's references to one definition. Windows binds no such thing: the DLL
// exports the log, and a caller of the DLL imports it (VNTLOG_IMPORT, which
// ParcelKit's target sets for its users) instead of taking its own copy.
#pragma once

#if defined(_WIN32)
#define VANTO_SHARED_API __declspec(dllexport)
#if defined(VNTLOG_IMPORT)
#define VNTLOG_API __declspec(dllimport)
#else
#define VNTLOG_API __declspec(dllexport)
#endif
#else
#define VANTO_SHARED_API __attribute__((visibility("default")))
#define VNTLOG_API __attribute__((visibility("default")))
#endif
