#!/usr/bin/env bash
# alertcast: start a local trap receiver (snmptrapd on 127.0.0.1 at a free high port),
# send the storage-system event "Disk failed" with alertcast and show what the receiver got.
set -euo pipefail
build=${SUITE_BUILD_DIR:?SUITE_BUILD_DIR names the build folder}
alertcast=$build/alertcast/alertcast
snmptrapd=$(command -v snmptrapd || echo /usr/sbin/snmptrapd)

work=$(mktemp -d /tmp/alertcast-demo-XXXXXX)
receiver_pid=
cleanup() {
  if [ -n "$receiver_pid" ]; then kill "$receiver_pid" 2>/dev/null || true; wait "$receiver_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "disableAuthorization yes" > "$work/trapd.conf"
format='receiver got: message version %s (0 is SNMPv1) via %b\n  security      %P\n  enterprise    %N\n  agent-addr    %a\n  generic-trap  %w\n  specific-trap %q\n  time-stamp    %T\n  bindings:\n    %V\n    %v\n'
SNMPCONFPATH=$work SNMP_PERSISTENT_DIR=$work MIBS= "$snmptrapd" -f -C -c "$work/trapd.conf" -n -m '' -On \
  -Lf "$work/trapd.log" -p "$work/trapd.pid" -F "$format" "udp:127.0.0.1:$port" >/dev/null 2>&1 &
receiver_pid=$!
for _ in $(seq 100); do grep -q 'NET-SNMP version' "$work/trapd.log" 2>/dev/null && break; sleep 0.05; done
echo "trap receiver: snmptrapd (PID $receiver_pid) on udp 127.0.0.1:$port"

args=("127.0.0.1:$port" -f 192.0.2.20 -h hostA -d disk12 -n 417 -e "Disk failed" -s array7 -t Fault)
printf "$ alertcast"; printf " %q" "${args[@]}"; echo
status=0
"$alertcast" "${args[@]}" || status=$?
echo "(exit status $status)"

for _ in $(seq 100); do grep -q 'bindings:' "$work/trapd.log" && break; sleep 0.05; done
sleep 0.1
sed -n '/^receiver got:/,$p' "$work/trapd.log" | grep -v 'Stopped\|^Stopping'
echo "(snmptrapd shows a v1 specific-trap as the last sub-identifier of its trap OID: .6 is 6)"
