# What the RosterSeed terminal tests share on top of the suite's terminal
# driver: a work folder, the program started in an 80 x 24 terminal, and the
# wait for its main dialog. Sourced by the tests.
. "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/terminal_driver.sh"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"
trap 'term_stop; rm -rf "$work"' EXIT

# Starts `command` in a fresh 80 x 24 terminal; the previous one is ended.
start() { term_start rosterseed 80 24 "$1"; }

# Waits for the main dialog, and a moment more for it to read keys.
wait_ready() {
  term_wait_for "Initialize Privileged User List"
  term_wait_for "$1"
  sleep 0.3
}

# Adds a user through the entry dialog, from the main dialog with the focus on
# "Add" (where it starts), and waits for the entry in the list.
add_user() {
  term_keys Enter
  term_wait_for "Add Privileged User"
  term_wait_for "System Name:"
  term_keys "$1" Tab "$2" Tab Enter
  term_wait_for "$1@$2"
}
