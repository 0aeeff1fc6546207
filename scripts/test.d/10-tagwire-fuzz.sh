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
# Seed: a flag byte (0: host order, referenced data), then the encoding of a container holding two
# data nodes, with one peer.
printf '\x00\x20\x10\x0b\x00\x01\x02\x34\x12\x40\x02\x01\x02\x68\x69\x00\x20\x01\x05' \
  >"$build/corpus/seed-worked-example"
"$build/tagwire/tagwire_decode_fuzz" -max_total_time="${TAGWIRE_FUZZ_SECONDS:-60}" -max_len=4096 \
  -print_final_stats=1 "$build/corpus" 2>&1 | tail -n 15
