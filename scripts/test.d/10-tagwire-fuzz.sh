#!/usr/bin/env bash
# tagwire: a bounded libFuzzer run (clang, ASan+UBSan) of Decode and of what runs on a decoded tree:
# re-encoding, searches, typed reads, hidden-tag operations and the dump. TAGWIRE_FUZZ_SECONDS sets
# the length (default 60). Seeds come from tagwire/fuzz/corpus; what the fuzzer finds on top is
# kept in build/fuzz-tagwire/corpus between runs. Any crash, leak or slow unit fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz-tagwire
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target tagwire_decode_fuzz
mkdir -p "$build/corpus" "$build/artifacts"
"$build/tagwire/tagwire_decode_fuzz" -max_total_time="${TAGWIRE_FUZZ_SECONDS:-60}" -max_len=4096 \
  -timeout=30 -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
  "$build/corpus" tagwire/fuzz/corpus 2>&1 | tail -n 15
