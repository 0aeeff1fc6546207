// The fault table behind platform/fault_injection.h. One lock guards the table; the
// armed flag in front of it keeps the unarmed path to a single relaxed load.
#include "platform/fault_injection.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr unsigned kOperations = static_cast<unsigned>(FaultOperation::count_);

struct FaultEntry {
  bool armed = false;
  std::uint32_t nth = 0;    // 1-based call number, counted from arming, of the first failure
  std::uint32_t times = 0;  // failing calls from nth on; 0 means every one
  Win32Error error = kErrorSuccess;
  std::uint64_t calls = 0;  // calls seen since arming or clearing
  std::uint64_t actionAt = 0;  // the call before which `action` runs; 0: none
  std::function<void()> action;
};

struct FaultTable {
  std::mutex lock;
  FaultEntry entries[kOperations];
  bool counting = false;
};

FaultTable& table() {
  static FaultTable instance;  // first use may come from a static constructor
  return instance;
}

std::atomic<bool> gActive{false};  // a fault is armed or calls are counted

void refreshActive(FaultTable& t) {
  bool active = t.counting;
  for (const FaultEntry& e : t.entries) active = active || e.armed || e.actionAt != 0;
  gActive.store(active, std::memory_order_release);
}

}  // namespace

const char* faultOperationName(FaultOperation op) noexcept {
  static constexpr const char* kNames[] = {
#define PLATFORM_FAULT_OPERATION_NAME(name) #name,
      PLATFORM_FAULT_OPERATIONS(PLATFORM_FAULT_OPERATION_NAME)
#undef PLATFORM_FAULT_OPERATION_NAME
  };
  static_assert(std::size(kNames) == kOperations, "one name per operation");
  const unsigned index = static_cast<unsigned>(op);
  return index < kOperations ? kNames[index] : "unknown";
}

void failCall(FaultOperation op, std::uint32_t nth, Win32Error error, std::uint32_t times) {
  const unsigned index = static_cast<unsigned>(op);
  if (index >= kOperations) return;
  FaultTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  FaultEntry& e = t.entries[index];
  e.armed = true;
  e.nth = nth == 0 ? 1 : nth;
  e.times = times;
  e.error = error;
  e.calls = 0;
  refreshActive(t);
}

void runBeforeCall(FaultOperation op, std::uint32_t nth, std::function<void()> action) {
  const unsigned index = static_cast<unsigned>(op);
  if (index >= kOperations || !action) return;
  FaultTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  FaultEntry& e = t.entries[index];
  e.actionAt = e.calls + (nth == 0 ? 1 : nth);
  e.action = std::move(action);
  refreshActive(t);
}

void clearFaults() noexcept {
  FaultTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  for (FaultEntry& e : t.entries) e = FaultEntry{};
  refreshActive(t);
}

void countCalls(bool on) noexcept {
  FaultTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.counting = on;
  refreshActive(t);
}

std::uint64_t faultCallCount(FaultOperation op) noexcept {
  const unsigned index = static_cast<unsigned>(op);
  if (index >= kOperations) return 0;
  FaultTable& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.entries[index].calls;
}

Win32Error injectedFault(FaultOperation op) noexcept {
  if (!gActive.load(std::memory_order_acquire)) return kErrorSuccess;
  const unsigned index = static_cast<unsigned>(op);
  if (index >= kOperations) return kErrorSuccess;
  FaultTable& t = table();
  std::unique_lock<std::mutex> guard(t.lock);
  FaultEntry& e = t.entries[index];
  const std::uint64_t call = ++e.calls;
  if (e.actionAt != 0 && call == e.actionAt) {
    // Run without the lock: the action may use the layer, and so this table.
    std::function<void()> action = std::move(e.action);
    e.action = nullptr;
    e.actionAt = 0;
    refreshActive(t);
    guard.unlock();
    action();
    guard.lock();
  }
  if (!e.armed || call < e.nth) return kErrorSuccess;
  if (e.times != 0 && call >= std::uint64_t{e.nth} + e.times) return kErrorSuccess;
  return e.error;
}

}  // namespace platform
