#!/usr/bin/env bash
# alertcast.exe under Wine against a real snmptrapd on 127.0.0.1: the worked example
# checked field by field as the receiver decoded it, the program's other outcomes, and an
# unresolvable name inside a private network namespace that has loopback only.
#   windows_end_to_end.sh ALERTCAST_EXE SNMPTRAPD WINE_RUN NAMESPACE_PREFIX
# WINE_RUN runs one Windows program (scripts/windows/wine-run.sh) in the prefix WINEPREFIX
# names; NAMESPACE_PREFIX is the private Wine prefix used inside the namespace, kept
# between runs. Exits 77 (skipped) when private namespaces are unavailable.
set -uo pipefail
alertcast=$1 snmptrapd=$2 wine_run=$3 netns_prefix=$4
here=$(cd "$(dirname "$0")" && pwd)
with_wine=$here/../../scripts/windows/with-wine.sh
. "$here/../../testsupport/background.sh"

work=$(mktemp -d /tmp/alertcast-win-e2e-XXXXXX)
trapd_pid=
cleanup() {
  background_stop "$trapd_pid"
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  [ "$2" == "$3" ] || fail "$1: got [$2], expected [$3]"
}

# ---- The receiver ----------------------------------------------------------------------
sep=$'\x1f'  # between bindings; never inside a test value
format="TRAP|%s|%P|%N|%a|%w|%q|%T|%V$sep%v\n"
log=$work/trapd.log
echo "disableAuthorization yes" >"$work/trapd.conf"
port=
for attempt in 1 2 3; do
  candidate=$((20000 + RANDOM % 40000))
  : >"$log"
  # Its own configuration path and persistent folder; no MIB is loaded.
  background_start trapd_pid "$work/console.txt" env SNMPCONFPATH="$work" SNMP_PERSISTENT_DIR="$work" MIBS= \
    "$snmptrapd" -f -C -c "$work/trapd.conf" -n -m "" -On \
    -Lf "$log" -p "$work/trapd.pid" -F "$format" "udp:127.0.0.1:$candidate"
  for _ in $(seq 100); do
    background_running "$trapd_pid" || break
    grep -q "NET-SNMP version" "$log" && ss -Hlun "sport = :$candidate" | grep -q . && break
    sleep 0.05
  done
  if background_running "$trapd_pid" && grep -q "NET-SNMP version" "$log"; then
    port=$candidate
    break
  fi
  background_stop "$trapd_pid"
  trapd_pid=
done
if [ -z "$port" ]; then
  echo "snmptrapd did not start: $(cat "$work/console.txt")"
  exit 1
fi

# One line a trap: snmptrapd writes a Hex-STRING 16 octets a line, each piece ending in a blank.
traps() { awk '/^TRAP\|/ { if (t != "") print t; t = $0; next } t != "" { t = t $0 } END { if (t != "") print t }' "$log"; }
wait_for_traps() {  # wait_for_traps COUNT: up to ten seconds, so a lost trap fails rather than hangs
  for _ in $(seq 200); do
    [ "$(traps | wc -l)" -ge "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# Hundredths of a second since 2004-12-23 00:00:00 UTC, modulo 2^32, from the clock.
ticks() { echo $((($(date +%s%N) / 10000000 - 110376000000) & 0xFFFFFFFF)); }

# run ARGS...: the program's standard output, error and exit status in out, err, status.
run() {
  "$wine_run" "$alertcast" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(od -An -c "$work/out" | tr -s ' ')
  err=$(cat "$work/err")
}
text() { printf '%s' "$1" | od -An -c | tr -s ' '; }  # as `out` shows it

# check_trap LINE COMMUNITY AGENT SPECIFIC BEFORE AFTER VALUE...: one logged trap, field by field.
check_trap() {
  local line=$1 community=$2 agent=$3 specific=$4 before=$5 after=$6
  shift 6
  IFS='|' read -r tag version security enterprise address generic specific_oid stamp bindings <<<"$line"
  expect_eq "version" "$version" "0"
  expect_eq "community" "${security##*community }" "$community"
  expect_eq "enterprise" "$enterprise" ".1.3.6.1.4.1.32473"
  expect_eq "agent-addr" "$address" "$agent"
  expect_eq "generic-trap" "$generic" "6"
  expect_eq "specific-trap" "${specific_oid#.}" "$specific"
  # Modulo 2^32, the time-stamp lies between the clock readings around the run.
  [ $(((stamp - before) & 0xFFFFFFFF)) -le $(((after - before) & 0xFFFFFFFF)) ] ||
    fail "time-stamp $stamp not within [$before, $after]"
  IFS=$sep read -r -a parts <<<"$bindings"
  expect_eq "bindings" "${#parts[@]}" "5"
  local i
  for i in 0 1 2 3 4; do
    expect_eq "binding $i name" "${parts[$i]%% = *}" ".1.3.6.1.4.1.32473.1.4.$((3 + i))"
    expect_eq "binding $i" "${parts[$i]#* = }" "$1"
    shift
  done
}

# Net-SNMP's built-in persistent folder, as a Windows program on drive Z: (the root) or C:
# would reach it; the program must never make it.
state_folders=(/var/net-snmp "${WINEPREFIX:-$HOME/.wine}/drive_c/var/net-snmp")
for folder in "${state_folders[@]}"; do
  [ -e "$folder" ] && fail "$folder exists before the runs; cannot tell whether they write there"
done

success=$(text $'SNMP Trap Send Status = Success\r\n')
local_address=$(getent ahostsv4 "$(hostname)" | awk '{print $1; exit}')
local_address=${local_address:-0.0.0.0}
sent=0

# The worked example.
before=$(ticks)
run "127.0.0.1:$port" -f 192.0.2.20 -h hostA -d disk12 -n 417 -e "Disk failed" -s array7 -t Fault
after=$(ticks)
expect_eq "worked example output" "$out" "$success"
expect_eq "worked example error output" "$err" ""
expect_eq "worked example status" "$status" "0"
sent=$((sent + 1))
wait_for_traps $sent || fail "the worked example's trap did not arrive"
check_trap "$(traps | sed -n ${sent}p)" vidava 192.0.2.20 6 "$before" "$after" \
  'STRING: "hostA"' 'STRING: "disk12"' 'STRING: "417"' 'STRING: "Disk failed"' 'STRING: "array7"'

# A host name with a port, the local host's address as agent-addr, and values outside
# ASCII: they go out as the ANSI command line (code page 1252 in Wine) gives them to an
# ANSI program, a character the code page lacks as '?'; 300 x "é" is 300 bytes there, well
# inside the event number's 511 (the receiver shows the bytes).
before=$(ticks)
LC_ALL=C.UTF-8 run "localhost:$port" -t ERROR -e $'D\xc3\xa9faut \xe2\x9c\x93' -n "$(printf '\xc3\xa9%.0s' $(seq 300))"
after=$(ticks)
expect_eq "host name output" "$out" "$success"
expect_eq "host name status" "$status" "0"
sent=$((sent + 1))
wait_for_traps $sent || fail "the host name's trap did not arrive"
check_trap "$(traps | sed -n ${sent}p)" vidava "$local_address" 5 "$before" "$after" \
  '""' '""' "Hex-STRING: $(printf 'E9 %.0s' $(seq 300))" 'Hex-STRING: 44 E9 66 61 75 74 20 3F ' '""'

# ---- Outcomes that send nothing ---------------------------------------------------------
run
expect_eq "usage status" "$status" "0"
[[ "$(cat "$work/out")" =~ ^$'\r\n'"usage: ".*"alertcast.exe destination [-f source] [-c community] [-h halcyra-host] [-d device] [-n event-num] [-e \"event text\"] [-s storage system] [-t severity]"$ ]] ||
  fail "usage text: $out"

run "127.0.0.1:$port" -C public
expect_eq "malformed option status" "$status" "255"  # -1 as the process's exit code
[[ "$(cat "$work/out")" =~ ^$'\r\n'"usage: " ]] || fail "malformed option text: $out"

run "127.0.0.1:$port" -h hostA -e "$(printf 'e%.0s' $(seq 5000))"
expect_eq "too big" "$out" "$(text $'SNMP Trap Send Status = SNMP: Response PDU Too Big\r\n')"
expect_eq "too big status" "$status" "0"

run "[::1]:$port" -e x
expect_eq "IPv6 destination" "$out" "$(text $'SNMP Trap Send Status = SNMP++: Transport operation failed\r\n')"

# Nothing else reached the receiver: a marker is the next trap it logs.
run "127.0.0.1:$port" -e marker
sent=$((sent + 1))
wait_for_traps $sent || fail "the marker trap did not arrive"
expect_eq "traps logged" "$(traps | wc -l)" "$sent"
[[ "$(traps | sed -n ${sent}p)" == *'STRING: "marker"'* ]] || fail "the marker is not the last trap"

for folder in "${state_folders[@]}"; do
  [ -e "$folder" ] && fail "the runs made Net-SNMP's state folder $folder"
done

# ---- An unresolvable name, in a namespace with loopback only -----------------------------
if ! unshare -n true 2>/dev/null; then
  echo "private network namespaces are unavailable here (unshare -n); skipped that part"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
# A private Wine session inside: its own prefix and server, so no program of the outer
# session answers for the namespace.
for name in no-such-host.invalid no-such-host.invalid:1162; do
  inner=$(unshare -n bash -c '
    ip link set lo up || exit 90
    "$1" "$2" "$3" "$4" "$5" -e x' inner "$with_wine" "$netns_prefix" "$wine_run" "$alertcast" "$name" \
    2>"$work/inner-err")
  inner_status=$?
  expect_eq "unresolvable $name" "$(text "$inner")" "$(text "Invalid Address or DNS Name, $name"$'\r')"
  expect_eq "unresolvable $name status" "$inner_status" "0"
  [ -s "$work/inner-err" ] && fail "unresolvable $name wrote to standard error: $(cat "$work/inner-err")"
done

if [ "$failures" -ne 0 ]; then
  echo "--- receiver log"
  cat "$log"
  exit 1
fi
echo "alertcast.exe end to end: all checks passed ($sent traps)"
