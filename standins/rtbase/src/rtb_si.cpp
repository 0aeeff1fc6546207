/*
 * Runtime-base hooks: an init function that returns 0, and a panic routine that prints the file
 * and line to standard error and aborts.
 */
#include "rtbase/rtb_si.h"

#include <cstdio>
#include <cstdlib>

extern "C" int rtb_si_init_only_multithreaded(void) { return 0; }

extern "C" void rtb_si_panic_internal(const char* file, int line) {
  std::fprintf(stderr, "rtbase panic at %s:%d\n", file ? file : "(unknown)", line);
  std::fflush(stderr);
  std::abort();
}
