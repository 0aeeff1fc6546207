/*
 * Both counters change through GCC/Clang atomic builtins with acquire-release ordering and return
 * the value after the change.
 */
#include "rtbase/rtb_atomic.h"

extern "C" int rtb_si_atomic_increment(int* counter) {
  return __atomic_add_fetch(counter, 1, __ATOMIC_ACQ_REL);
}

extern "C" int rtb_si_atomic_decrement(int* counter) {
  return __atomic_sub_fetch(counter, 1, __ATOMIC_ACQ_REL);
}
