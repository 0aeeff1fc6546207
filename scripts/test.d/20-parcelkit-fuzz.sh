#!/usr/bin/env bash
# Bounded fuzzing of ParcelKit's unzipper in the suite's one fuzz build, seeded with
# archives made by real tools, run for about a minute (PARCELKIT_FUZZ_SECONDS). Any
# finding (crash, sanitizer report, a write outside the target folder) fails the
# stage; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/fuzz_build.sh
fuzz_build parcelkit_unzip_fuzzer
build=$fuzz_build_dir
seconds=${PARCELKIT_FUZZ_SECONDS:-60}
seeds=$build/parcelkit-seeds
corpus=$build/parcelkit-corpus
rm -rf "$seeds"
mkdir -p "$corpus"
bash parcelkit/fuzz/make_seeds.sh "$PWD/$seeds"
cd "$build"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./parcelkit/parcelkit_unzip_fuzzer -max_total_time="$seconds" -max_len=8192 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 parcelkit-corpus parcelkit-seeds >parcelkit-fuzz.log 2>&1 || status=$?
tail -n 25 parcelkit-fuzz.log
if [ "$status" -ne 0 ]; then
  echo "parcelkit fuzz: finding (status $status); reproducer in $build"
  exit "$status"
fi
echo "parcelkit fuzz: no findings in ${seconds}s"
