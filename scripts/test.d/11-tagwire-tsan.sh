#!/usr/bin/env bash
# tagwire: the library's tests under ThreadSanitizer, in a build of their own (TSan cannot be
# combined with the ASan build). Any race report fails the stage; the thread stress test is the
# one that runs many threads at once through the shared node pool.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/tsan-tagwire
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_TSAN=ON -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target tagwire_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$build/tagwire/tagwire_tests" --gtest_brief=1
