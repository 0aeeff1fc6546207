#!/usr/bin/env bash
# The suite as 32-bit Windows programs under Wine, in a throwaway Wine prefix: alertcast.exe
# sends the worked example's trap to a local snmptrapd, svcwright.exe registers the agent
# with Wine's service manager (and answers a second run with 1073), parcelkit-tool.exe
# lists and extracts a bundle, and RosterSeed.exe runs on a virtual display, filled in by
# keystrokes, with a screenshot of its main dialog saved next to the demo's output.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  echo "The Windows cross toolchain and Wine are not installed; to see this part:"
  echo "  bash scripts/install-deps.sh --windows && bash scripts/demo.sh"
  exit 0
fi
cd "$here"
export SUITE_WIN_DEPS=${SUITE_WIN_DEPS:-$here/build/win32-deps}
bash scripts/windows/build-deps.sh >"$here/build/win32-deps.log" 2>&1 ||
  { echo "building the Windows libraries failed: build/win32-deps.log"; exit 1; }
build=$here/build/win32-release
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$SUITE_WIN_DEPS" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
bin=$build/bin
. scripts/lib/trap_receiver.sh

out=$here/build/demo-output
mkdir -p "$out"
work=$(mktemp -d /tmp/windows-demo-XXXXXX)
export WINEPREFIX=$work/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
cleanup() {
  trap_receiver_stop
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
echo "Windows programs from $build/bin, Wine prefix $WINEPREFIX (removed afterwards)"
(unset DISPLAY; setsid wineboot -i </dev/null >/dev/null 2>&1)
for f in "$bin"/*.exe "$bin"/*.dll; do file -b "$f" | sed "s#^#$(basename "$f"): #"; done

echo; echo "--- tagwire_demo.exe (the same tree and bytes as on Debian; a reference node is 4 bytes here)"
(unset DISPLAY; wine "$bin/tagwire_demo.exe") >"$work/tagwire.txt"
tr -d '\r' <"$work/tagwire.txt" | sed -n 1,12p
echo "..."

if [ -x "$bin/alertcast.exe" ]; then
  echo; echo "--- alertcast.exe"
  trap_receiver_start "$work"
  args=("127.0.0.1:$receiver_port" -f 192.0.2.20 -h hostA -d disk12 -n 417 -e "Disk failed" -s array7 -t Fault)
  printf "> alertcast.exe"; printf " %q" "${args[@]}"; echo
  status=0
  (unset DISPLAY; wine "$bin/alertcast.exe" "${args[@]}") || status=$?
  echo "(exit status $status)"
  trap_receiver_show "$work"
  trap_receiver_stop
fi
