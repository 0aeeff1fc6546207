#!/usr/bin/env bash
# ParcelKit's worker threads under ThreadSanitizer, in a build of their own (TSan
# cannot be combined with the ASan build): zipping and extracting with workers,
# faults on a worker included, and the worker pool itself. Any race report fails the stage. Only these tests
# run, to keep the stage short.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/tsan-parcelkit
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_TSAN=ON -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target parcelkit_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  PARCELKIT_TEST_TOOLS="$PWD/parcelkit/tests" \
  "$build/parcelkit/parcelkit_tests" --gtest_brief=1 \
  --gtest_filter='*ZipperWorkers*:*UnzipperWorkers*:*UnzipperWorkerFault*:*OrderedWorkers*'
