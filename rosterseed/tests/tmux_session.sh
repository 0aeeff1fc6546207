# Helpers for driving the real RosterSeed in a private tmux server; sourced by
# the terminal tests. Each test names its own socket and kills only that server.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"
socket_base="rosterseed-$$-$RANDOM"
socket=$socket_base-0
sessions=0
cleanup() {
  for n in $(seq 0 "$sessions"); do
    tmux -L "$socket_base-$n" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base-$n"
  done
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p -t rs; }
keys() { tmux -L "$socket" send-keys -t rs "$@"; }

fail() {
  echo "FAIL: $*"
  screen 2>/dev/null || true
  exit 1
}

# Waits until the screen shows `text` (polling, at most about 20 s).
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.2
  done
  fail "the screen never showed: $text"
}

# Waits until a file exists (at most about 20 s).
wait_for_file() {
  for _ in $(seq 1 100); do
    [ -s "$1" ] && return 0
    sleep 0.2
  done
  fail "never appeared: $1"
}

# Starts a fresh server, on a socket of its own, running `command` in an
# 80 x 24 window; the server of the previous session is killed.
start() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  sessions=$((sessions + 1))
  socket=$socket_base-$sessions
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 -s rs "$1"
}

# Waits for the main dialog, and a moment more for it to read keys.
wait_ready() {
  wait_for "Initialize Privileged User List"
  wait_for "$1"
  sleep 0.3
}

# Waits until the screen no longer shows `text` (at most about 20 s).
wait_gone() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.2
  done
  fail "the screen still shows: $1"
}
