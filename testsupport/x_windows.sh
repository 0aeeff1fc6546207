# A virtual X display of the script's own, and waiting for Wine's windows on it by their
# titles, for scripts that drive a Windows program with keystrokes (xdotool). The caller
# defines fail MESSAGE (wine_test_start defines it). Sources testsupport/background.sh.
#   x_display_start FOLDER GEOMETRY   starts Xvfb (log and display number in FOLDER) and
#                                     exports DISPLAY; false when no display came up
#   x_display_stop                    stops it by its process id
#   wait_window TITLE / wait_no_window TITLE
# A test of such a program:
#   wine_test_start FOLDER GEOMETRY [TOOL...]  exits 77 when Xvfb, xdotool, Wine or a TOOL
#       is missing; makes FOLDER afresh with a Wine prefix in it, starts the display and the
#       prefix's session, and at exit stops them and the program started as $program;
#       fail MESSAGE leaves a picture of the screen in FOLDER
#   wine_session_start   the prefix's session (again, after a setting it reads at start)
#   wine_test_end        all stopped and the prefix removed; a failed run keeps it
. "$(dirname "${BASH_SOURCE[0]}")/background.sh"

x_display_pid=
x_display_start() {
  local folder=$1 geometry=$2
  rm -f "$folder/display"
  # Xvfb picks a free display number and writes it to descriptor 3.
  background_start x_display_pid "$folder/xvfb.log" \
    sh -c 'exec Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$2"' sh "$geometry" "$folder/display"
  for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
  [ -s "$folder/display" ] || return 1
  export DISPLAY=":$(head -n1 "$folder/display")"
}

x_display_stop() {
  background_stop "$x_display_pid"
  x_display_pid=
}

# Window ids with exactly this title.
windows_named() { xdotool search --name "^$1\$" 2>/dev/null || true; }

# Waits for the window (up to a minute: the first file-open dialog of a prefix is slow)
# and gives it the X input focus: with no window manager the keys would otherwise go
# to whatever window lies under the pointer. Prints nothing; the id is in window_id.
window_id=
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(windows_named "$1" | tail -n1)
    if [ -n "$id" ]; then
      sleep 0.3
      xdotool windowfocus "$id" 2>/dev/null || true
      sleep 0.2
      window_id=$id
      return 0
    fi
    sleep 0.2
  done
  fail "no window \"$1\""
}

wait_no_window() {
  for _ in $(seq 300); do
    [ -z "$(windows_named "$1")" ] && return 0
    sleep 0.2
  done
  fail "window \"$1\" did not close"
}

program=
wine_test_start() {
  local work=$1 geometry=$2 tool
  shift 2
  for tool in Xvfb xdotool wine wineserver "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  rm -rf "$work"
  mkdir -p "$work"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
  wine_test_folder=$work
  fail() {
    echo "FAIL: $*"
    command -v import >/dev/null && import -window root "$wine_test_folder/failure.png" 2>/dev/null &&
      echo "screen at the failure: $wine_test_folder/failure.png"
    exit 1
  }
  trap wine_test_stop EXIT
  x_display_start "$work" "$geometry" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  wine_session_start
}

# Detached from CTest's pipes, with one server for the whole run: the persistent server
# first, since one a client starts ends three seconds after its last client.
wine_session_start() {
  setsid wineserver -p </dev/null >/dev/null 2>&1 &
  wait $! 2>/dev/null || true
  setsid -w wineboot </dev/null >/dev/null 2>&1 || true
}

wine_test_stop() {
  wineserver -k >/dev/null 2>&1 || true  # this prefix's server only, and so the program
  background_stop "$program"
  x_display_stop
}

wine_test_end() {
  wine_test_stop
  trap - EXIT
  rm -rf "$WINEPREFIX"  # about 600 MB
}
