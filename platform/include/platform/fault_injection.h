// A test hook: makes chosen calls of the platform layer's operations fail.
//
// Each service of the layer asks `injectedFault(op)` before it calls the system; a test
// arms a fault with `failCall` ("the 3rd file write from now fails with 112") and the
// service then reports that error exactly as it reports a real failure, with nothing
// done. Calls are counted per operation, so a test can first count the calls a piece
// of work makes and then fail each one in turn. Nothing is armed in a normal run, and
// then the check is one relaxed atomic load.
//
// The hook lives behind the layer's interface, so the same tests run on every system
// the layer is implemented for.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32_error.h"

namespace platform {

// The operations a test can make fail, once; the enum and the operations' names
// come from this list.
#define PLATFORM_FAULT_OPERATIONS(X) \
  X(fileOpen)                        \
  X(fileRead)                        \
  X(fileWrite)                       \
  X(fileSeek)                        \
  X(fileSize)                        \
  X(fileClose)                       \
  X(fileTimesSet)                    \
  X(createDirectory)                 \
  X(deleteFile)                      \
  X(renameFile)                      \
  X(findFiles)                       \
  X(registryOpen)                    \
  X(registryRead)                    \
  X(registryWrite)                   \
  X(serviceManagerOpen)              \
  X(serviceCreate)                   \
  X(linkFile)                        \
  X(networkStartup)                  \
  X(nameLookup)

// clang-format off
enum class FaultOperation : unsigned {
#define PLATFORM_FAULT_OPERATION_ENUMERATOR(name) name,
  PLATFORM_FAULT_OPERATIONS(PLATFORM_FAULT_OPERATION_ENUMERATOR)
#undef PLATFORM_FAULT_OPERATION_ENUMERATOR
  count_  // number of operations, not one of them
};
// clang-format on

// The name of an operation, for test names and messages ("fileWrite").
const char* faultOperationName(FaultOperation op) noexcept;

// Arms a fault: the `nth` call of `op` from now (1 = the next one) fails with `error`,
// and so do the `times - 1` calls after it (times 0: every call from the nth on).
// Re-arming an operation replaces its earlier fault and restarts its count.
void failCall(FaultOperation op, std::uint32_t nth, Win32Error error, std::uint32_t times = 1);

// Runs `action` just before the `nth` call of `op` from now (1 = the next one)
// goes on, once: a test stages there what another process could do at that
// moment (recreate a file, plant a link). The call itself then proceeds, or
// fails as an armed fault says. The action may call the layer itself.
void runBeforeCall(FaultOperation op, std::uint32_t nth, std::function<void()> action);

// Disarms every fault and zeroes every count.
void clearFaults() noexcept;

// Calls of `op` seen since the last clearFaults (or since the start), counted only
// while counting is on (countCalls) or a fault is armed.
std::uint64_t faultCallCount(FaultOperation op) noexcept;
void countCalls(bool on) noexcept;

// For the layer's services: the error the current call of `op` must fail with, or
// kErrorSuccess when it proceeds.
Win32Error injectedFault(FaultOperation op) noexcept;

// Arms a fault for one scope and clears every fault when it ends.
class ScopedFault {
 public:
  ScopedFault(FaultOperation op, std::uint32_t nth, Win32Error error, std::uint32_t times = 1) {
    failCall(op, nth, error, times);
  }
  ~ScopedFault() { clearFaults(); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace platform
