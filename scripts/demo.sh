#!/usr/bin/env bash
# Installs what is missing, builds the suite (release, with benchmarks) and runs the demo
# of each deliverable from scripts/demo.d, the Windows programs under Wine last.
#   demo.sh [--no-windows]   --no-windows: neither the Windows toolchain nor that part
set -euo pipefail
cd "$(dirname "$0")/.."
windows=true
for arg in "$@"; do
  case $arg in
    --no-windows) windows=false ;;
    *) echo "usage: bash scripts/demo.sh [--no-windows]" >&2; exit 2 ;;
  esac
done
# The Windows toolchain first: adding the i386 architecture may upgrade amd64 packages.
if $windows; then bash scripts/install-deps.sh --windows; else bash scripts/install-deps.sh; fi
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
export SUITE_BUILD_DIR=$PWD/$build
for part in scripts/demo.d/*.sh; do
  [ -e "$part" ] || continue
  name=$(basename "$part" .sh)
  echo
  if ! $windows && [ "$name" = 60-windows ]; then
    echo "=== $name skipped (--no-windows)"
    continue
  fi
  echo "=== $name"
  bash "$part"
done
