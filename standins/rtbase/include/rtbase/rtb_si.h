// System interface of rtbase: threading model and the fatal stop.
#pragma once

extern "C" {

// Non-zero when the runtime was set up for one thread only; a library that
// needs several threads must not run on it. This runtime is always
// multithreaded and returns 0.
int rtb_si_init_only_multithreaded(void);

// Stops the process at once after writing "rtbase panic at FILE:LINE" to
// standard error. Never returns.
[[noreturn]] void rtb_si_panic_internal(const char* file, int line);
}

// The check that a multithreaded library runs at load: a runtime set up for
// one thread only stops the process, naming this header and its check.
inline void rtb_si_require_multithreaded() {
  if (rtb_si_init_only_multithreaded() != 0) rtb_si_panic_internal(__FILE__, 1113);
}
