# A virtual X display of the script's own, and waiting for Wine's windows on it by their
# titles, for scripts that drive a Windows program with keystrokes (xdotool). The caller
# defines fail MESSAGE. Sources testsupport/background.sh.
#   x_display_start FOLDER GEOMETRY   starts Xvfb (log and display number in FOLDER) and
#                                     exports DISPLAY; false when no display came up
#   x_display_stop                    stops it by its process id
#   wait_window TITLE / wait_no_window TITLE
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
