#!/usr/bin/env bash
# Screenshots of RosterSeed's dialogs as a Windows user sees them: RosterSeed.exe in a
# Wine virtual desktop (which draws the title bars) on a virtual X display, two users
# added by keystrokes, then the entry dialog open with a third being typed.
#   rosterseed-screenshots.sh [RosterSeed.exe] [OUTPUT_FOLDER]
# Defaults: build/win32/bin/RosterSeed.exe (bash scripts/test.d/30-windows.sh builds it)
# and docs/. Writes rosterseed-main.png and rosterseed-entry.png. Needs Xvfb, xdotool
# and ImageMagick (install-deps.sh --windows).
set -euo pipefail
cd "$(dirname "$0")/../.."
exe=$(realpath "${1:-build/win32/bin/RosterSeed.exe}")
out=$(realpath "${2:-docs}")
[ -f "$exe" ] || { echo "no $exe: build the Windows tree first" >&2; exit 1; }
for tool in Xvfb xdotool import convert wine wineserver; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (install-deps.sh --windows)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/rosterseed-shots.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
. testsupport/x_windows.sh
cleanup() {
  wineserver -k >/dev/null 2>&1 || true  # this prefix's server only
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_display_start "$work" 800x600x24 || { echo "Xvfb did not start" >&2; exit 1; }
setsid wineboot -i </dev/null >/dev/null 2>&1 || true

# The desktop is just larger than the main dialog, which opens centred in it; the
# path is the one an administrator might pick.
mkdir -p "$WINEPREFIX/drive_c/Vantora"
setsid wine explorer /desktop=RosterSeed,560x460 "$exe" 'C:\Vantora\agent.cfg' </dev/null >/dev/null 2>&1 &
desktop=
for _ in $(seq 150); do
  desktop=$(xdotool search --name "^RosterSeed - Wine desktop\$" 2>/dev/null | head -n1 || true)
  [ -n "$desktop" ] && break
  sleep 0.2
done
[ -n "$desktop" ] || { echo "the Wine desktop did not open" >&2; exit 1; }
shot() { import -window "$desktop" "$1"; }
# The dialogs live inside the desktop's one X window: wait until the main dialog
# covers the desktop's middle, which shows the desktop's colour until then.
pixel() { convert "$work/probe.png" -format "%[pixel:p{$1,$2}]" info:; }
for _ in $(seq 100); do
  shot "$work/probe.png"
  [ "$(pixel 280 230)" != "$(pixel 2 2)" ] && break
  sleep 0.2
done
sleep 1
# Keystrokes reach the desktop's window while the pointer rests on it.
xdotool mousemove --window "$desktop" 5 5

add_user() {
  xdotool key alt+a
  sleep 1
  xdotool type --delay 40 "$1"
  xdotool key Tab
  xdotool type --delay 40 "$2"
  xdotool key alt+o
  sleep 1
}
add_user ops hostA
add_user admin hostB
shot "$out/rosterseed-main.png"

xdotool key alt+a
sleep 1
xdotool type --delay 40 "root"
xdotool key Tab
xdotool type --delay 40 "hostC"
sleep 0.5
shot "$out/rosterseed-entry.png"
echo "wrote $out/rosterseed-main.png and $out/rosterseed-entry.png"
