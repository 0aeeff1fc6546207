// The registry: HKEY_LOCAL_MACHINE keys and their typed values.
//
// Reading returns exactly the bytes that were written, with their type; nothing
// is added, not even a terminating NUL. Backslash separates the levels of a key
// path. Strings are UTF-8 here: where the system keeps string values (kRegSz,
// kRegExpandSz, kRegMultiSz) in UTF-16, they are converted at its edge, so the
// bytes read back are still the bytes written.
//
// Every operation returns kErrorSuccess (0) or a Win32 error number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32_error.h"

namespace platform {

// Value types, with the system's values. The store keeps any number given.
enum RegistryValueType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

enum class RegistryHive { localMachine };  // HKEY_LOCAL_MACHINE

enum class RegistryAccess { read, write, readWrite };

// An open key. Closed keys refuse every value operation with kErrorInvalidHandle.
class RegistryKey {
 public:
  RegistryKey() noexcept;
  RegistryKey(RegistryKey&& other) noexcept;
  RegistryKey& operator=(RegistryKey&& other) noexcept;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  // Opens an existing key. A missing key gives kErrorFileNotFound; an empty
  // level in `subKey` ("a\\\\b", a leading or trailing backslash) gives
  // kErrorBadPathname. On failure `*this` stays closed.
  Win32Error open(RegistryHive hive, const std::string& subKey, RegistryAccess access);

  // Opens the key, creating it and every missing level above it first.
  // `created` (optional) tells whether the key itself was new.
  Win32Error create(RegistryHive hive, const std::string& subKey, RegistryAccess access,
                    bool* created = nullptr);

  // Reads a value, in the two-query pattern of the system:
  //   - `data` null: `*size` receives the value's size in bytes;
  //   - `data` given: `*size` holds the buffer's size on entry. When the value
  //     fits, it is copied and `*size` becomes its size; when it does not,
  //     nothing is copied, `*size` receives the size needed and the result is
  //     kErrorMoreData.
  // `type` and `size` may be null when not wanted (`size` only without `data`).
  // A missing value gives kErrorFileNotFound; a key opened for writing only
  // gives kErrorAccessDenied.
  Win32Error queryValue(const std::string& name, std::uint32_t* type, void* data, std::uint32_t* size) const;

  // Writes a value, replacing any value of that name whatever its type. An
  // empty name is the key's default value. A key opened for reading only gives
  // kErrorAccessDenied.
  Win32Error setValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t size);

  bool isOpen() const noexcept { return state_ != nullptr; }
  void close() noexcept;

  struct State;  // each system's own

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
