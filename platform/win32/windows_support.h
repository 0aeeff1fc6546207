// What the Win32 half's files share: the system's headers, included once here with
// the lean set of declarations and without the min/max macros; handles that close
// themselves; the failing call's error as the suite's number; and UTF-8 inside the suite as
// UTF-16 at the system's edge.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/win32_error.h"

namespace platform {

// The error of the system call that just failed (GetLastError).
inline Win32Error systemError() noexcept { return static_cast<Win32Error>(GetLastError()); }

// UTF-8 as UTF-16 and back (code_pages_win32.cpp); bytes that are not UTF-8 become U+FFFD.
std::wstring widen(std::string_view utf8);
// As widen, but refuses bytes that are not UTF-8 (false) instead of replacing them.
bool widenExact(std::string_view utf8, std::wstring& wide);
std::string narrow(std::wstring_view utf16);

// Owns one system handle of some kind and releases it once, when it ends.
// `Traits` names the empty value and the call that releases a handle.
template <typename Traits>
class ScopedSystemHandle {
 public:
  using Handle = typename Traits::Handle;

  ScopedSystemHandle() noexcept = default;
  explicit ScopedSystemHandle(Handle handle) noexcept : handle_(handle) {}
  ~ScopedSystemHandle() { reset(); }
  ScopedSystemHandle(ScopedSystemHandle&& other) noexcept : handle_(other.release()) {}
  ScopedSystemHandle& operator=(ScopedSystemHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ScopedSystemHandle(const ScopedSystemHandle&) = delete;
  ScopedSystemHandle& operator=(const ScopedSystemHandle&) = delete;

  Handle get() const noexcept { return handle_; }
  bool valid() const noexcept { return handle_ != Traits::empty(); }
  // Gives the handle up without releasing it.
  Handle release() noexcept { return std::exchange(handle_, Traits::empty()); }
  void reset(Handle handle = Traits::empty()) noexcept {
    if (valid()) Traits::release(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Traits::empty();
};

// A kernel object's handle (files, folders): CloseHandle; empty is INVALID_HANDLE_VALUE.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void release(Handle handle) noexcept { CloseHandle(handle); }
};
using ScopedHandle = ScopedSystemHandle<KernelHandleTraits>;

// A search of FindFirstFileW: FindClose.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void release(Handle handle) noexcept { FindClose(handle); }
};
using ScopedFindHandle = ScopedSystemHandle<FindHandleTraits>;

// Memory the system allocated for the caller (FormatMessageW, CommandLineToArgvW): LocalFree.
struct LocalMemoryTraits {
  using Handle = void*;
  static Handle empty() noexcept { return nullptr; }
  static void release(Handle memory) noexcept { LocalFree(memory); }
};
using ScopedLocalMemory = ScopedSystemHandle<LocalMemoryTraits>;

}  // namespace platform
