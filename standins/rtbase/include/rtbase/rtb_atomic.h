// Atomic counters shared between threads.
#pragma once

extern "C" {

// Adds 1 to *counter atomically and returns the new value.
int rtb_si_atomic_increment(int* counter);

// Subtracts 1 from *counter atomically and returns the new value: 0 exactly
// when this call brought the count to zero.
int rtb_si_atomic_decrement(int* counter);
}
