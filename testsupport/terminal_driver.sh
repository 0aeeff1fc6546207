# Drives a terminal program in a private tmux server: the one driver of the
# suite's terminal tests and demos. Source it, then:
#   term_start NAME COLUMNS ROWS COMMAND   starts COMMAND in a server on a socket of its own; a server
#                                          this driver started before is ended first
#   term_keys KEY...                       types keys (tmux send-keys names: Enter, Tab, BTab, Escape, ...)
#   term_screen                            prints the screen, line for line
#   term_compact_screen                    prints the screen without its blank lines
#   term_help_line                         prints the screen's last line
#   term_wait_for TEXT [SECONDS]           waits until the screen shows TEXT (default 20 s)
#   term_wait_gone TEXT [SECONDS]          waits until the screen no longer shows TEXT
#   term_wait_for_file PATH [SECONDS]      waits until PATH exists and is not empty
#   term_fail MESSAGE                      says FAIL: MESSAGE, shows the screen, ends the script (status 1)
#   term_resize COLUMNS ROWS               resizes the terminal
#   term_pid / term_tty                    the process id / terminal device of the pane's command
#   term_stop                              ends every server this driver started, and only those,
#                                          and removes their sockets
# The term_wait_* functions end the script through term_fail when the time is up.
# Without tmux, term_start ends the script with 77, the status a test runner
# counts as skipped. term_stop runs on exit unless the caller sets its own EXIT
# trap, which then must call term_stop itself.
term_socket=""
term_target=""
term_sockets=()
term_started=0

term_stop() {
  local s
  for s in "${term_sockets[@]}"; do
    tmux -L "$s" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$s"
  done
  term_sockets=()
  term_socket=""
}
trap term_stop EXIT

term_start() {
  local name=$1 columns=$2 rows=$3 command=$4
  command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
  if [ -n "$term_socket" ]; then tmux -L "$term_socket" kill-server 2>/dev/null || true; fi
  term_started=$((term_started + 1))
  term_socket="$name-$$-$term_started"
  term_target="$name"
  term_sockets+=("$term_socket")
  tmux -L "$term_socket" -f /dev/null new-session -d -x "$columns" -y "$rows" -s "$term_target" "$command"
}

term_screen() { tmux -L "$term_socket" capture-pane -p -t "$term_target"; }
term_compact_screen() { term_screen | sed '/^[[:space:]]*$/d'; }
term_help_line() { term_screen | sed -n '$p'; }
term_keys() { tmux -L "$term_socket" send-keys -t "$term_target" "$@"; }
term_resize() { tmux -L "$term_socket" resize-window -t "$term_target" -x "$1" -y "$2"; }
term_pid() { tmux -L "$term_socket" display-message -p -t "$term_target" '#{pane_pid}'; }
term_tty() { tmux -L "$term_socket" display-message -p -t "$term_target" '#{pane_tty}'; }

term_fail() {
  echo "FAIL: $*"
  term_screen 2>/dev/null || true
  exit 1
}

term_wait_for() {
  local text=$1 tries=$(( ${2:-20} * 5 ))
  for _ in $(seq 1 "$tries"); do
    term_screen | grep -qF -- "$text" && return 0
    sleep 0.2
  done
  term_fail "the screen never showed: $text"
}

term_wait_gone() {
  local text=$1 tries=$(( ${2:-20} * 5 ))
  for _ in $(seq 1 "$tries"); do
    term_screen | grep -qF -- "$text" || return 0
    sleep 0.2
  done
  term_fail "the screen still shows: $text"
}

term_wait_for_file() {
  local tries=$(( ${2:-20} * 5 ))
  for _ in $(seq 1 "$tries"); do
    [ -s "$1" ] && return 0
    sleep 0.2
  done
  term_fail "never appeared: $1"
}
