// How much deflated data zipping workers hold in memory at most, over all the
// entries in flight (one SpillBudget); an entry that finds it spent goes on in
// a temporary file beside the archive until the entry is written.
#pragma once

#include <atomic>
#include <cstddef>

namespace parcelkit {

extern std::atomic<std::size_t> zipWorkersInFlightBytes;

}  // namespace parcelkit
