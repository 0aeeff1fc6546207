#!/usr/bin/env bash
# Runs the real RosterSeed in a terminal (tmux): the help line offers only the
# keys each dialog or box answers, a resize redraws the dialog centred on the
# new screen, and a terminal too small for every control says so instead of
# cutting the dialog off. Usage: keys_and_resize_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
. "$(dirname "$0")/tmux_session.sh"

help_line() { screen | sed -n '$p'; }
config="$work/agent.cfg"
start "VANTORA_REGISTRY_ROOT='$work/registry' '$program' '$config'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
wait_ready "(*) Create/Overwrite File"

# The main dialog ignores Esc, so its help line does not offer it.
help_line | grep -qF "<F1> help" || fail "no help line on the main dialog"
help_line | grep -qF "<Esc>" && fail "the main dialog's help line offers Esc: $(help_line)"
keys Escape
sleep 0.5
screen | grep -qF "Initialize Privileged User List" || fail "Esc ended the main dialog"

# The entry dialog: Esc cancels it, and its help line says so.
keys Enter
wait_for "System Name:"
help_line | grep -qF "<Esc> cancel" || fail "the entry dialog's help line lacks Esc: $(help_line)"
keys Escape
wait_gone "System Name:"
wait_for "┌──────────────────┤ Initialize Privileged User List"
help_line | grep -qF "<Esc>" && fail "Esc offered again after the entry dialog: $(help_line)"

# Too small for every control (the main dialog needs 74 x 19): say so.
tmux -L "$socket" resize-window -t rs -x 60 -y 20
wait_for "Enlarge the terminal to at least 74 x 19 characters."
screen | grep -qF "<OK>" && fail "a cut-off dialog is drawn on a screen too small"

# Large enough again: redrawn, centred, with its help line, and it still works.
tmux -L "$socket" resize-window -t rs -x 100 -y 30
wait_for "Initialize Privileged User List"
top=$(screen | grep -n "Initialize Privileged User List" | head -1)
row=${top%%:*}
line=${top#*:}
indent=${line%%┌*}
# The 72 x 16 inside sits at column (100 - 72) / 2 = 14 and row (30 - 16) / 2 = 7
# (from 0); its frame is one cell further out: 13 cells in, on the 7th line.
[ "${#indent}" = 13 ] || fail "the dialog's frame starts in column ${#indent}, not 13, on a 100-column screen"
[ "$row" = 7 ] || fail "the dialog's frame starts on line $row, not 7, on a 30-row screen"
help_line | grep -qF "<F1> help" || fail "no help line after the resize"
screen | grep -qF "Enlarge the terminal" && fail "the size message stayed"
echo "PASS: help lines name only answered keys; resize re-centres; too small is said"

# Resized under the entry dialog, the main dialog is re-centred once it is back.
frame_column() {
  local line
  line=$(screen | grep -F "┤ Initialize Privileged User List" | head -1)
  line=${line%%┌*}
  echo "${#line}"
}
sleep 0.3
keys Enter
wait_for "System Name:"
tmux -L "$socket" resize-window -t rs -x 90 -y 26
sleep 1
keys Escape
wait_gone "System Name:"
sleep 0.5
[ "$(frame_column)" = 8 ] || fail "after the entry dialog the main dialog's frame is in column $(frame_column), not 8"
tmux -L "$socket" resize-window -t rs -x 100 -y 30
sleep 1
[ "$(frame_column)" = 13 ] || fail "the main dialog's frame is in column $(frame_column), not 13"

# The keys still work after the redraws: add a user and write.
sleep 0.3
keys Enter
wait_for "System Name:"
keys ops Tab hostA Tab Enter
wait_for "ops@hostA"
keys Tab Tab Tab Tab Enter
wait_for "The creation of the configuration file succeeded."
help_line | grep -qF "<Esc> close" || fail "the success box's help line: $(help_line)"

# A box is re-centred too: 10 columns more move it 5 to the right.
box_column() {
  local line
  line=$(screen | grep -F "The creation of the configuration file succeeded." | head -1)
  line=${line%%The creation*}
  echo "${#line}"
}
before=$(box_column)
tmux -L "$socket" resize-window -t rs -x 110 -y 30
sleep 1
wait_for "The creation of the configuration file succeeded."
after=$(box_column)
[ "$after" = $((before + 5)) ] || fail "the box moved from column $before to $after, not $((before + 5))"
help_line | grep -qF "<Esc> close" || fail "the box's help line after the resize: $(help_line)"
keys Enter
wait_for "PROGRAM ENDED: 0"
grep -qF "user ops@hostA" "$config" || fail "the file was not written after the resize"
echo "PASS: after the resizes the dialog writes the file; its box is re-centred"
