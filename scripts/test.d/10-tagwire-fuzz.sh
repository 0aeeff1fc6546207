#!/usr/bin/env bash
# tagwire: a bounded libFuzzer run (clang, ASan+UBSan) of Decode and of what runs on a decoded tree:
# re-encoding, searches, typed reads, hidden-tag operations and the dump. TAGWIRE_FUZZ_SECONDS sets
# the length (default 60). Seeds come from tagwire/fuzz/corpus; what the fuzzer finds on top is
# kept in build/fuzz/tagwire-corpus between runs. Any crash, leak or slow unit fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/fuzz_build.sh
fuzz_build tagwire_decode_fuzz
build=$fuzz_build_dir
mkdir -p "$build/tagwire-corpus" "$build/tagwire-artifacts"
status=0
"$build/tagwire/tagwire_decode_fuzz" -max_total_time="${TAGWIRE_FUZZ_SECONDS:-60}" -max_len=4096 \
  -timeout=30 -print_final_stats=1 -artifact_prefix="$build/tagwire-artifacts/" \
  "$build/tagwire-corpus" tagwire/fuzz/corpus >"$build/tagwire-fuzz.log" 2>&1 || status=$?
tail -n 15 "$build/tagwire-fuzz.log"
if [ "$status" -ne 0 ]; then
  echo "tagwire fuzz: finding (status $status); reproducer in $build/tagwire-artifacts"
  exit "$status"
fi
echo "tagwire fuzz: no findings"
