#!/usr/bin/env bash
# ParcelKit with entries of 4 GiB and more (zip64): written from a sparse file,
# checked with Info-ZIP's unzip -t and read back, and a zip64 entry made by
# Info-ZIP's zip extracted. About a minute and a half under ASan; it needs
# about 5 GB free in the temporary folder, written once per case and removed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target parcelkit_zip64_tests
free_kb=$(df -Pk "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt 6000000 ]; then
  echo "parcelkit zip64: less than 6 GB free in ${TMPDIR:-/tmp}" >&2
  exit 1
fi
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/parcelkit/parcelkit_zip64_tests" --gtest_brief=1
