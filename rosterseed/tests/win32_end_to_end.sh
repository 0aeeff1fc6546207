#!/usr/bin/env bash
# RosterSeed.exe under Wine on a virtual X display of its own, driven by keystrokes
# as a user would: three users through the entry dialog and the first removed, the
# file written in create mode, then one more user appended in existing mode, then one appended to a file
# chosen in the file-open dialog, then one with letters of the ANSI code page while one it
# cannot hold is refused; the files' bytes and ConfigPath (read back with
# `reg query` in the same prefix) checked after each run.
# The help key, Esc and Alt+F4 must leave the main dialog open.
#   win32_end_to_end.sh RosterSeed.exe WORK_FOLDER
# Exit 77: Xvfb or xdotool is missing (install-deps.sh --windows).
set -euo pipefail
exe=$1
work=$2
. "$(dirname "$0")/../../testsupport/x_windows.sh"
wine_test_start "$work" 1024x768x24 setxkbmap winepath
mkdir -p "$work/files"

main="Initialize Privileged User List"
entry="Add Privileged User"
box="RosterSeed"  # every message box has the program's name as its caption

start() {
  background_start program "$work/program.log" timeout 120 wine "$exe" "$@"
  wait_window "$main"
}

finish() {
  local status=0
  background_wait "$program" || status=$?
  program=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

add_user() {
  xdotool key alt+a  # "&Add"
  wait_window "$entry"
  xdotool type --delay 40 "$1"
  xdotool key Tab
  xdotool type --delay 40 "$2"
  xdotool key alt+o  # "&OK"
  wait_no_window "$entry"
}

# Tab order: "&Add", "&Remove", the path, "&Browse...", "OK", the radio buttons, the
# list, "&Help". A button's mnemonic also moves the focus to it. The first argument is
# how many Tabs reach "OK" from the focus; Space presses it, and the success box is answered.
write_and_confirm() {
  for _ in $(seq "$1"); do xdotool key Tab; done
  xdotool key space
  wait_window "$box"
  xdotool key Return
}

expect_file() {
  printf "$2" >"$work/expected"
  cmp "$work/expected" "$1" || {
    od -c "$1" | tail -n 8
    fail "the file's bytes differ after $3"
  }
}

expect_config_path() {
  local shown
  shown=$(wine reg query 'HKLM\SOFTWARE\Veltrix\Agent\1.0' /v ConfigPath 2>/dev/null | tr -d '\r')
  grep -qF "ConfigPath    REG_SZ    $1" <<<"$shown" || fail "ConfigPath after $2: $shown"
}

config="$work/files/agent.cfg"
config_windows=$(winepath -w "$config" 2>/dev/null)
block='halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\n'

# 1. Create mode: the path from the command line names no file yet. The first entry
# is selected in the list (Shift+Tab twice from "&Add", then Down) and removed.
start "$config_windows"
add_user tmp hostX
add_user ops hostA
add_user admin hostB
xdotool key shift+Tab shift+Tab Down alt+r
xdotool key F1
wait_window "$box"  # help: no help file ships, and the box says so
xdotool key Return
wait_no_window "$box"
xdotool key Escape alt+F4
sleep 1
[ -n "$(windows_named "$main")" ] || fail "Esc or Alt+F4 ended the main dialog"
[ ! -e "$config" ] || fail "the file was written before OK"
write_and_confirm 3  # from "&Remove"
finish
expect_file "$config" "${block}user ops@hostA\r\nuser admin@hostB\r\n" "create mode"
expect_config_path "$config_windows" "create mode"

# 2. Existing mode: no parameter; ConfigPath names the file, which exists.
start
add_user root hostC
write_and_confirm 4  # from "&Add"
finish
expect_file "$config" "${block}user ops@hostA\r\nuser admin@hostB\r\nuser root@hostC\r\n" "existing mode"
expect_config_path "$config_windows" "existing mode"

# 3. "&Browse..." with the system's file-open dialog: the file chosen there replaces
# the path, and the user line goes to it alone (the mode stays "Use Existing File").
other="$work/files/other.cfg"
other_windows=$(winepath -w "$other" 2>/dev/null)
printf 'poll 60\r\n' >"$other"
start
xdotool key alt+b  # "&Browse..."
wait_window "Open"
xdotool type --delay 20 "$other_windows"
xdotool key Return
wait_no_window "Open"
add_user ops hostD
write_and_confirm 4
finish
expect_file "$other" 'poll 60\r\nuser ops@hostD\r\n' "a file chosen with Browse"
expect_file "$config" "${block}user ops@hostA\r\nuser admin@hostB\r\nuser root@hostC\r\n" "writing another file"
expect_config_path "$other_windows" "a file chosen with Browse"

# 4. The ANSI code page (1252 in Wine): "Jörg@büro" goes out as its ANSI bytes; a name
# the code page cannot hold is refused with a box and the entry dialog stays. In create
# mode (ConfigPath removed, the parameter names no file) Tab reaches the radio pair once,
# at the checked button: seven Tabs from "&Add" reach "&Help".
ansi="$work/files/ansi.cfg"
ansi_windows=$(winepath -w "$ansi" 2>/dev/null)
wine reg delete 'HKLM\SOFTWARE\Veltrix\Agent\1.0' /v ConfigPath /f >/dev/null 2>&1 ||
  fail "ConfigPath could not be removed"
# A keyboard with ö, ü and Ł (German: Ł on AltGr), set before the program reads it, so
# xdotool types them without changing the keyboard while Wine reads it; a UTF-8 locale, so
# Wine takes letters beyond ASCII from the display.
setxkbmap -layout de || fail "setxkbmap could not set a German keyboard"
LC_ALL=C.UTF-8 start "$ansi_windows"
add_user "Jörg" "büro"
xdotool key alt+a
wait_window "$entry"
xdotool type --delay 40 "Łukasz"
xdotool key Tab
xdotool type --delay 40 "hostA"
xdotool key alt+o
wait_window "$box" # the refusal
xdotool key Return
wait_no_window "$box"
[ -n "$(windows_named "$entry")" ] || fail "the entry dialog closed on a name the code page cannot hold"
wait_window "$entry"
xdotool key Escape
wait_no_window "$entry"
for _ in $(seq 7); do xdotool key Tab; done
xdotool key space
wait_window "$box" # help: the seventh Tab reached "&Help"
xdotool key Return
wait_no_window "$box"
xdotool key shift+Tab shift+Tab shift+Tab # the list, the checked radio button, "OK"
xdotool key space
wait_window "$box"
xdotool key Return
finish
setxkbmap -layout us
expect_file "$ansi" "${block}user J\xf6rg@b\xfcro\r\n" "names in the ANSI code page"
expect_config_path "$ansi_windows" "names in the ANSI code page"

echo "PASS: two users created, one appended, one appended to a file chosen with Browse, one in the ANSI code page"
wine_test_end
