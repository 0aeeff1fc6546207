#!/usr/bin/env bash
# RosterSeed.exe under Wine at 144 DPI (LogPixels under HKCU\Control Panel\Desktop) on a virtual
# X display of its own: both dialogs are looked at from outside by rosterseed_window_probe, which
# checks that the program runs DPI-aware, has loaded Common Controls 6, and that no control is
# clipped. Wine has no user account control, and reports every window DPI-aware (measured: also
# for a build without the manifest's dpiAware), so the manifest's requireAdministrator and
# dpiAware are checked from the built file, by windows.identity.RosterSeed.
#   win32_dpi_and_controls.sh RosterSeed.exe rosterseed_window_probe.exe WORK_FOLDER
# Exit 77: Xvfb or xdotool is missing (install-deps.sh --windows).
set -euo pipefail
exe=$1
probe=$2
work=$3
dpi=144
for tool in Xvfb xdotool wine wineserver; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32

. "$(dirname "$0")/../../testsupport/x_windows.sh"

program=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true  # this prefix's server only, and so the program
  background_stop "$program"
  x_display_stop
}
trap cleanup EXIT
x_display_start "$work" 1600x1200x24 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

fail() {
  echo "FAIL: $*"
  command -v import >/dev/null && import -window root "$work/failure.png" 2>/dev/null &&
    echo "screen at the failure: $work/failure.png"
  exit 1
}

# The prefix's session, then the resolution; the session is restarted so that every
# program of it reads the new value.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
wait $! 2>/dev/null || true
setsid -w wineboot </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  fail "LogPixels could not be set"
wineserver -k >/dev/null 2>&1 || true
wineserver -w 2>/dev/null || true
setsid wineserver -p </dev/null >/dev/null 2>&1 &
wait $! 2>/dev/null || true
setsid -w wineboot </dev/null >/dev/null 2>&1 || true


look() {
  wine "$probe" "$1" "$dpi" 2>&1 | tr -d '\r' | tee -a "$work/probe.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "dialog \"$1\" at $dpi DPI"
}

background_start program "$work/program.log" timeout 120 wine "$exe"
wait_window "Initialize Privileged User List"
look "Initialize Privileged User List"
xdotool key alt+a  # "&Add"
wait_window "Add Privileged User"
look "Add Privileged User"

echo "PASS: both dialogs at $dpi DPI, DPI-aware, with Common Controls 6 and no control clipped"
cleanup
trap - EXIT
rm -rf "$WINEPREFIX"  # about 600 MB; a failed run keeps it to look into
