#!/usr/bin/env bash
# Bounded fuzzing of ParcelKit's unzipper: a clang build with libFuzzer, ASan and
# UBSan in its own build folder, seeded with archives made by real tools, run
# for about a minute. Any finding (crash, sanitizer report, a write outside the
# target folder) fails the stage; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz
seconds=${PARCELKIT_FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target parcelkit_unzip_fuzzer
seeds=$build/parcelkit-seeds
corpus=$build/parcelkit-corpus
rm -rf "$seeds"
mkdir -p "$corpus"
bash parcelkit/fuzz/make_seeds.sh "$PWD/$seeds"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./parcelkit/parcelkit_unzip_fuzzer -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 parcelkit-corpus parcelkit-seeds 2>&1 | tail -25
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "parcelkit fuzz: no findings in ${seconds}s"
exit "$status"
