// A lock that exists before any constructor runs.
//
// A StaticLock with static storage is constant-initialised (its constructor is constexpr and
// only zeroes its storage) and has nothing to destroy, so code that runs in other libraries'
// static constructors and destructors can still take it. It is not recursive.
#pragma once

#include <cstddef>

namespace platform {

class StaticLock {
 public:
  constexpr StaticLock() noexcept : storage_{} {}
  StaticLock(const StaticLock&) = delete;
  StaticLock& operator=(const StaticLock&) = delete;

  void lock() noexcept;
  void unlock() noexcept;

  // Room for the system's lock, whose all-zero state is its unlocked initial state.
  static constexpr std::size_t kStorageSize = 64;

 private:
  alignas(8) unsigned char storage_[kStorageSize];
};

}  // namespace platform
