// MappedFile's system calls on Windows: a read-only file-mapping object and one view of it.
#include "system.h"
#include "windows_support.h"

namespace platform::system {

Win32Error mapFileView(File::NativeHandle handle, std::uint64_t size, const unsigned char*& view,
                       std::intptr_t& mapping) {
  // Zero maximum sizes make the mapping as large as the file is now.
  HANDLE object = CreateFileMappingW(reinterpret_cast<HANDLE>(handle), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!object) return systemError();
  // A size of 0 maps the whole file.
  void* at = MapViewOfFile(object, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  if (!at) {
    // The error is taken before CloseHandle can overwrite it, and the mapping object is closed so
    // that nothing is left open.
    const Win32Error e = systemError();
    CloseHandle(object);
    return e;
  }
  view = static_cast<const unsigned char*>(at);
  mapping = reinterpret_cast<std::intptr_t>(object);
  return kErrorSuccess;
}

// Nothing is given back early on Windows.
void releaseViewPages(const unsigned char*, std::uint64_t, std::uint64_t) noexcept {}

void unmapFileView(const unsigned char* view, std::uint64_t, std::intptr_t mapping) noexcept {
  // The view is unmapped before the mapping object it came from is closed.
  UnmapViewOfFile(view);
  CloseHandle(reinterpret_cast<HANDLE>(mapping));
}

}  // namespace platform::system
