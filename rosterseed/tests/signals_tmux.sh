#!/usr/bin/env bash
# Ends the real RosterSeed, running in a terminal (tmux), with signals from
# outside, and checks that the terminal has its echo and canonical mode back
# afterwards. The shell around the program is not interactive, so nothing but
# the program itself restores the terminal. Usage: signals_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
. "$(dirname "$0")/tmux_session.sh"

for sig in TERM HUP INT QUIT; do
  pidfile="$work/pid-$sig"
  modes="$work/stty-$sig"
  start "ulimit -c 0; sh -c 'echo \$\$ >\"$pidfile\"; exec \"\$0\" \"\$1\"' '$program' '$work/agent.cfg'; echo \$? >'$work/status-$sig'; stty -a >'$modes'; sleep 600"
  wait_ready "(*) Create/Overwrite File"
  stty -a -F "$(term_tty)" | grep -qE '(^| )-icanon( |$)' ||
    term_fail "$sig: the dialog did not put the terminal in raw mode"
  kill -s "$sig" "$(cat "$pidfile")"
  term_wait_for_file "$modes"
  status=$(cat "$work/status-$sig")
  expected=$((128 + $(kill -l "$sig")))
  [ "$status" = "$expected" ] || term_fail "$sig: the program ended with '$status', not by the signal ($expected)"
  grep -qE '(^| )icanon( |;|$)' "$modes" || term_fail "$sig: canonical mode not restored: $(cat "$modes")"
  grep -qE '(^| )echo( |;|$)' "$modes" || term_fail "$sig: echo not restored: $(cat "$modes")"
  [ ! -e "$work/agent.cfg" ] || term_fail "$sig: a file was written"
  echo "PASS: SIG$sig ends the program by the signal and gives the terminal back (icanon, echo)"
done
