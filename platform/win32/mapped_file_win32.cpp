// MappedFile's system calls on Windows: a read-only file-mapping object and one view of it.
#include <windows.h>

#include "native_file.h"
#include "platform/mapped_file.h"

namespace platform {

Win32Error MappedFile::mapView(const File& file, std::uint64_t size, const unsigned char*& view,
                               std::intptr_t& mapping) {
  HANDLE handle = reinterpret_cast<HANDLE>(NativeFile::handle(file));
  HANDLE object = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!object) return static_cast<Win32Error>(GetLastError());
  void* at = MapViewOfFile(object, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  if (!at) {
    const Win32Error e = static_cast<Win32Error>(GetLastError());
    CloseHandle(object);
    return e;
  }
  view = static_cast<const unsigned char*>(at);
  mapping = reinterpret_cast<std::intptr_t>(object);
  return kErrorSuccess;
}

void MappedFile::releasePages(const unsigned char*, std::uint64_t, std::uint64_t) noexcept {}

void MappedFile::unmapView(const unsigned char* view, std::uint64_t, std::intptr_t mapping) noexcept {
  UnmapViewOfFile(view);
  CloseHandle(reinterpret_cast<HANDLE>(mapping));
}

}  // namespace platform
