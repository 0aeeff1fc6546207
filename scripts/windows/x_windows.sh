# Waiting for Wine's windows on an X display by their titles, for scripts that drive a
# Windows program with keystrokes (xdotool). The caller defines fail MESSAGE.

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
