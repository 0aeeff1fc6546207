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
. "$(dirname "$0")/../../testsupport/x_windows.sh"
wine_test_start "$work" 1600x1200x24

# The resolution, then the session again, so that every program of it reads the new value.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  fail "LogPixels could not be set"
wineserver -k >/dev/null 2>&1 || true
wineserver -w 2>/dev/null || true
wine_session_start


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
wine_test_end
