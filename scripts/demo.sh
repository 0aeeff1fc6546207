#!/usr/bin/env bash
# Installs what is missing, builds the suite (release, with benchmarks) and runs the demo
# of each deliverable from scripts/demo.d.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
export SUITE_BUILD_DIR=$PWD/$build
for part in scripts/demo.d/*.sh; do
  [ -e "$part" ] || continue
  echo
  echo "=== $(basename "$part" .sh)"
  bash "$part"
done
