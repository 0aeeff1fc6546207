#!/usr/bin/env bash
# The Windows tree: every deliverable, cross-built as 32-bit Windows programs
# and DLLs with mingw-w64 (i686) and their tests run under Wine in a prefix private to the
# build folder. The toolchain and Wine come from install-deps.sh --windows; the third-party
# libraries are built once from Debian's sources and kept (scripts/windows/build-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v i686-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null || {
  echo "windows: the cross toolchain or Wine is missing (bash scripts/install-deps.sh --windows)" >&2
  exit 1
}
export SUITE_WIN_DEPS=${SUITE_WIN_DEPS:-$PWD/build/win32-deps}
bash scripts/windows/build-deps.sh
build=build/win32
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$SUITE_WIN_DEPS" >/dev/null
cmake --build "$build" -j 2

status=0
for binary in "$build"/bin/*.exe "$build"/bin/tagwire.dll "$build"/bin/ParcelKit.dll; do
  if ! file "$binary" | grep -q 'PE32 executable.*Intel 80386'; then
    echo "windows: not a 32-bit Windows binary: $(file "$binary")"
    status=1
  fi
done
bash scripts/windows/with-wine.sh "$build/wineprefix" \
  ctest --test-dir "$build" -j 2 --timeout 300 --output-on-failure || status=1
exit "$status"
