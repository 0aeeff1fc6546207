#!/usr/bin/env bash
# Installs what is missing, builds the suite once under ASan+UBSan and runs every test,
# then the extra stages in scripts/test.d (thread-sanitizer build, bounded fuzzing, packaging).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --windows

jobs=$(nproc)
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 || status=1

for stage in scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "=== stage: $stage"
  bash "$stage" || { echo "stage failed: $stage"; status=1; }
done

if [ "$status" -eq 0 ]; then echo "all tests passed"; else echo "some tests FAILED"; fi
exit "$status"
