#!/usr/bin/env bash
# Runs the real RosterSeed in a terminal (tmux): the help line offers only the
# keys each dialog or box answers, a resize redraws the dialog centred on the
# new screen, and a terminal too small for every control says so instead of
# cutting the dialog off. Usage: keys_and_resize_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
. "$(dirname "$0")/tmux_session.sh"

config="$work/agent.cfg"
start "VANTORA_REGISTRY_ROOT='$work/registry' '$program' '$config'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
wait_ready "(*) Create/Overwrite File"

# The main dialog ignores Esc, so its help line does not offer it.
term_help_line | grep -qF "<F1> help" || term_fail "no help line on the main dialog"
term_help_line | grep -qF "<Esc>" && term_fail "the main dialog's help line offers Esc: $(term_help_line)"
term_keys Escape
sleep 0.5
term_screen | grep -qF "Initialize Privileged User List" || term_fail "Esc ended the main dialog"

# The entry dialog: Esc cancels it, and its help line says so.
term_keys Enter
term_wait_for "System Name:"
term_help_line | grep -qF "<Esc> cancel" || term_fail "the entry dialog's help line lacks Esc: $(term_help_line)"
term_keys Escape
term_wait_gone "System Name:"
term_wait_for "┌──────────────────┤ Initialize Privileged User List"
term_help_line | grep -qF "<Esc>" && term_fail "Esc offered again after the entry dialog: $(term_help_line)"

# Too small for every control (the main dialog needs 74 x 19): say so.
term_resize 60 20
term_wait_for "Enlarge the terminal to at least 74 x 19 characters."
term_screen | grep -qF "<OK>" && term_fail "a cut-off dialog is drawn on a screen too small"

# Large enough again: redrawn, centred, with its help line, and it still works.
term_resize 100 30
term_wait_for "Initialize Privileged User List"
top=$(term_screen | grep -n "Initialize Privileged User List" | head -1)
row=${top%%:*}
line=${top#*:}
indent=${line%%┌*}
# The 72 x 16 inside sits at column (100 - 72) / 2 = 14 and row (30 - 16) / 2 = 7
# (from 0); its frame is one cell further out: 13 cells in, on the 7th line.
[ "${#indent}" = 13 ] || term_fail "the dialog's frame starts in column ${#indent}, not 13, on a 100-column screen"
[ "$row" = 7 ] || term_fail "the dialog's frame starts on line $row, not 7, on a 30-row screen"
term_help_line | grep -qF "<F1> help" || term_fail "no help line after the resize"
term_screen | grep -qF "Enlarge the terminal" && term_fail "the size message stayed"
echo "PASS: help lines name only answered keys; resize re-centres; too small is said"

# Resized under the entry dialog, the main dialog is re-centred once it is back.
frame_column() {
  local line
  line=$(term_screen | grep -F "┤ Initialize Privileged User List" | head -1)
  line=${line%%┌*}
  echo "${#line}"
}
sleep 0.3
term_keys Enter
term_wait_for "System Name:"
term_resize 90 26
sleep 1
term_keys Escape
term_wait_gone "System Name:"
sleep 0.5
[ "$(frame_column)" = 8 ] || term_fail "after the entry dialog the main dialog's frame is in column $(frame_column), not 8"
term_resize 100 30
sleep 1
[ "$(frame_column)" = 13 ] || term_fail "the main dialog's frame is in column $(frame_column), not 13"

# The keys still work after the redraws: add a user and write.
sleep 0.3
term_keys Enter
term_wait_for "System Name:"
term_keys ops Tab hostA Tab Enter
term_wait_for "ops@hostA"
term_keys Tab Tab Tab Tab Enter
term_wait_for "The creation of the configuration file succeeded."
term_help_line | grep -qF "<Esc> close" || term_fail "the success box's help line: $(term_help_line)"

# A box is re-centred too: 10 columns more move it 5 to the right.
box_column() {
  local line
  line=$(term_screen | grep -F "The creation of the configuration file succeeded." | head -1)
  line=${line%%The creation*}
  echo "${#line}"
}
before=$(box_column)
term_resize 110 30
sleep 1
term_wait_for "The creation of the configuration file succeeded."
after=$(box_column)
[ "$after" = $((before + 5)) ] || term_fail "the box moved from column $before to $after, not $((before + 5))"
term_help_line | grep -qF "<Esc> close" || term_fail "the box's help line after the resize: $(term_help_line)"
term_keys Enter
term_wait_for "PROGRAM ENDED: 0"
grep -qF "user ops@hostA" "$config" || term_fail "the file was not written after the resize"
echo "PASS: after the resizes the dialog writes the file; its box is re-centred"
