# Drives a terminal program in a private tmux server. Source it, then:
#   term_start NAME COLUMNS ROWS COMMAND   starts COMMAND in a new server of its own socket
#   term_keys KEY...                         types keys (tmux send-keys names: Enter, Tab, BTab, ...)
#   term_screen                              prints the screen without blank lines
#   term_wait_for TEXT [SECONDS]             waits until the screen shows TEXT; fails, showing it, if not
#   term_resize COLUMNS ROWS                 resizes the terminal
#   term_pid                                 the process id of the program in the pane
#   term_stop                                ends the server this driver started, and only it
# The server is ended on exit by a trap the caller keeps or extends (term_stop is idempotent).
term_socket=""
term_target=""

term_start() {
  local name=$1 columns=$2 rows=$3 command=$4
  command -v tmux >/dev/null || { echo "tmux is not installed"; return 77; }
  term_socket="$name-$$"
  term_target="$name"
  tmux -L "$term_socket" -f /dev/null new-session -d -x "$columns" -y "$rows" -s "$term_target" "$command"
}

term_screen() { tmux -L "$term_socket" capture-pane -p -t "$term_target" | sed '/^[[:space:]]*$/d'; }

term_keys() { tmux -L "$term_socket" send-keys -t "$term_target" "$@"; }

term_wait_for() {
  local text=$1 tries=$(( ${2:-20} * 5 ))
  for _ in $(seq 1 "$tries"); do
    term_screen | grep -qF -- "$text" && return 0
    sleep 0.2
  done
  echo "FAIL: the screen never showed: $text"
  term_screen
  return 1
}

term_resize() {
  tmux -L "$term_socket" resize-window -t "$term_target" -x "$1" -y "$2"
}

term_pid() { tmux -L "$term_socket" display-message -p -t "$term_target" '#{pane_pid}'; }

term_stop() {
  [ -n "$term_socket" ] || return 0
  tmux -L "$term_socket" kill-server 2>/dev/null || true
  term_socket=""
}
