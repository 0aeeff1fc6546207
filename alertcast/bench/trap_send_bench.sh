#!/usr/bin/env bash
# Times the whole alertcast process sending one v1 trap to a local receiver against
# Net-SNMP's snmptrap sending the same trap, with hyperfine; then peak memory of each
# with GNU time. Usage: alertcast/bench/trap_send_bench.sh [build-folder] (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
if [ ! -x "$build/alertcast/alertcast" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF
  cmake --build "$build" -j2 --target alertcast
fi
alertcast=$PWD/$build/alertcast/alertcast
snmptrapd=$(command -v snmptrapd || echo /usr/sbin/snmptrapd)
runs=${RUNS:-300}

work=$(mktemp -d /tmp/alertcast-bench-XXXXXX)
# snmptrap saves its persistent state (fsync included) on every run. It is timed twice: with
# that folder on disk, as it runs by default, and in memory (/dev/shm), which times its
# processing rather than the disk.
memory=$work
[ -d /dev/shm ] && [ -w /dev/shm ] && memory=$(mktemp -d /dev/shm/alertcast-bench-XXXXXX)
. testsupport/background.sh
receiver_pid=
cleanup() {
  background_stop "$receiver_pid"
  rm -rf "$work" "$memory"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "disableAuthorization yes" > "$work/trapd.conf"
background_start receiver_pid /dev/null env SNMPCONFPATH="$work" SNMP_PERSISTENT_DIR="$work" MIBS= \
  "$snmptrapd" -f -C -c "$work/trapd.conf" -n -m '' -On -Lf "$work/trapd.log" -F 'TRAP %q\n' "udp:127.0.0.1:$port"
for _ in $(seq 100); do grep -q 'NET-SNMP version' "$work/trapd.log" 2>/dev/null && break; sleep 0.05; done

e=.1.3.6.1.4.1.32473
ours="$alertcast 127.0.0.1:$port -f 192.0.2.20 -h hostA -d disk12 -n 417 -e Disk_failed -s array7 -t Fault"
# snmptrap as installed (it reads its configuration and loads the MIBs, as it does by default),
# with its persistent files kept in the temporary folder.
args="-v 1 -c vidava 127.0.0.1:$port $e 192.0.2.20 6 6 0 $e.1.4.3 s hostA $e.1.4.4 s disk12 $e.1.4.5 s 417 $e.1.4.6 s Disk_failed $e.1.4.7 s array7"
theirs="snmptrap $args"
mkdir -p "$work/state"
# The floor: a program that does nothing but is linked against the same Net-SNMP library
# (which brings libssl and libcrypto with it).
echo 'int main(void) { return 0; }' > "$work/floor.c"
cc -O2 "$work/floor.c" -o "$work/floor" -Wl,--no-as-needed $(pkg-config --libs netsnmp)

for state in "$work/state" "$memory"; do
  where="state on disk"
  [ "$state" = "$memory" ] && where="state in memory"
  echo "=== snmptrap with its $where ($state)"
  SNMP_PERSISTENT_DIR=$state hyperfine -N --warmup 20 --runs "$runs" \
    --export-json "$work/times.json" --command-name alertcast "$ours" --command-name snmptrap "$theirs" \
    --command-name "empty program linked to libnetsnmp" "$work/floor"
  python3 - "$work/times.json" "$where" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs = results["alertcast"]["median"], results["snmptrap"]["median"]
floor = results["empty program linked to libnetsnmp"]["median"]
print(f"medians ({sys.argv[2]}): alertcast {ours * 1000:.2f} ms, snmptrap {theirs * 1000:.2f} ms, "
      f"ratio {ours / theirs:.2f}; empty program linked to libnetsnmp {floor * 1000:.2f} ms")
PY
done

peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }
echo "peak resident memory alertcast: $(peak $ours) KiB"
echo "peak resident memory snmptrap:  $(SNMP_PERSISTENT_DIR=$memory peak $theirs) KiB"
echo "traps received: $(grep -c '^TRAP' "$work/trapd.log")"
