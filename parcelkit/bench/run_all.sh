#!/usr/bin/env bash
# ParcelKit's benchmarks in one command: extraction and zipping, each on the
# mixed corpus (half random) and on the text-only one, in that order. Every
# table carries the machine's load average before and after its rounds.
# usage: parcelkit/bench/run_all.sh [RUNS]   (default 7)
set -euo pipefail
cd "$(dirname "$0")"
runs=${1:-7}
for corpus in mixed text; do
  echo "## extraction, $corpus corpus"
  bash unzip_benchmark.sh "$runs" "$corpus"
  echo
  echo "## zipping, $corpus corpus"
  bash zip_benchmark.sh "$runs" "$corpus"
  echo
done
