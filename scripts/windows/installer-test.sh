#!/usr/bin/env bash
# The Windows installer, end to end: built with CPack (NSIS) from a Windows tree, then
# installed and uninstalled silently under Wine in a throwaway prefix. Checks that every
# file the tree installs lands under Program Files and that the uninstaller removes them.
#   installer-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
command -v makensis >/dev/null || { echo "installer: makensis is missing (bash scripts/install-deps.sh --windows)" >&2; exit 1; }

(cd "$build" && cpack -G NSIS >/dev/null)
setup=$(ls "$build"/vantora-suite-*-win32.exe)
file "$setup" | grep -q 'PE32 executable' || { echo "installer: not a Windows program: $setup"; exit 1; }

work=$(mktemp -d)
prefix=$work/wineprefix
cleanup() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
unset DISPLAY
setsid wineboot -i </dev/null >/dev/null 2>&1

# What the tree installs, as paths relative to the installation folder.
cmake --install "$build" --prefix "$work/expected" >/dev/null
(cd "$work/expected" && find . -type f | sed 's|^\./||' | sort) >"$work/expected.txt"

target="$prefix/drive_c/Program Files/Vantora Suite"
failures=0
check() {  # check <name> <command...>
  local name=$1; shift
  if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# The silent installer returns at once; wineserver -w waits for it and its children.
wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w
installed_all() {
  local missing=0 f
  while read -r f; do
    [ -f "$target/$f" ] || { echo "  missing: $f"; missing=1; }
  done <"$work/expected.txt"
  [ -f "$target/Uninstall.exe" ] || { echo "  missing: Uninstall.exe"; missing=1; }
  return "$missing"
}
check "installer puts every file under Program Files" installed_all
check "installed programs and DLLs are 32-bit Windows binaries" \
  bash -c 'shopt -s nullglob; for f in "$1"/bin/*.exe "$1"/bin/*.dll; do file "$f" | grep -q "PE32 .*Intel 80386" || exit 1; done' _ "$target"
check "installer registers its uninstaller" \
  bash -c 'wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantora Suite" 2>/dev/null | grep -q UninstallString'

wine "$target/Uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
removed_all() {
  local left
  left=$(find "$target" -type f 2>/dev/null | head -5)
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
}
check "uninstaller removes every file" removed_all
check "uninstaller removes its registration" \
  bash -c '! wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantora Suite" >/dev/null 2>&1'
echo "installer: $failures failed"
[ "$failures" -eq 0 ]
