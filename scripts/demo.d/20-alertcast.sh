#!/usr/bin/env bash
# alertcast: start a local trap receiver (snmptrapd on 127.0.0.1 at a free high port),
# send the storage-system event "Disk failed" with alertcast and show what the receiver got.
set -euo pipefail
build=${SUITE_BUILD_DIR:?SUITE_BUILD_DIR names the build folder}
alertcast=$build/alertcast/alertcast
. "$(dirname "$0")/../lib/trap_receiver.sh"

work=$(mktemp -d /tmp/alertcast-demo-XXXXXX)
trap 'trap_receiver_stop; rm -rf "$work"' EXIT
trap_receiver_start "$work"

args=("127.0.0.1:$receiver_port" -f 192.0.2.20 -h hostA -d disk12 -n 417 -e "Disk failed" -s array7 -t Fault)
printf "$ alertcast"; printf " %q" "${args[@]}"; echo
status=0
"$alertcast" "${args[@]}" || status=$?
echo "(exit status $status)"
trap_receiver_show "$work"
