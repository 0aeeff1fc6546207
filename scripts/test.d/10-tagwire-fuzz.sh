#!/usr/bin/env bash
# tagwire: a bounded libFuzzer run of Decode (clang, ASan+UBSan). TAGWIRE_FUZZ_SECONDS sets the
# length (default 60); the corpus is kept in build/fuzz-tagwire/corpus between runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/fuzz-tagwire
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_SANITIZE=ON -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target tagwire_decode_fuzz
mkdir -p "$build/corpus"
"$build/tagwire/tagwire_decode_fuzz" -max_total_time="${TAGWIRE_FUZZ_SECONDS:-60}" -max_len=4096 \
  -print_final_stats=1 "$build/corpus" 2>&1 | tail -n 15
