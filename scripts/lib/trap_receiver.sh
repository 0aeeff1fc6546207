# A local trap receiver for the demos: snmptrapd on 127.0.0.1 at a free high port, with
# no configuration, MIB or state file of the machine's, writing what it gets to a log.
#   trap_receiver_start WORK   starts it; sets receiver_pid and receiver_port
#   trap_receiver_show WORK    waits for one trap and prints what the receiver got
#   trap_receiver_stop         stops it by its process id
. "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/background.sh"
receiver_pid=
receiver_port=

trap_receiver_start() {
  local work=$1 snmptrapd
  snmptrapd=$(command -v snmptrapd || echo /usr/sbin/snmptrapd)
  receiver_port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  echo "disableAuthorization yes" >"$work/trapd.conf"
  local format='receiver got: message version %s (0 is SNMPv1) via %b\n  security      %P\n  enterprise    %N\n  agent-addr    %a\n  generic-trap  %w\n  specific-trap %q\n  time-stamp    %T\n  bindings:\n    %V\n    %v\n'
  background_start receiver_pid /dev/null env SNMPCONFPATH="$work" SNMP_PERSISTENT_DIR="$work" MIBS= \
    "$snmptrapd" -f -C -c "$work/trapd.conf" -n -m '' -On \
    -Lf "$work/trapd.log" -p "$work/trapd.pid" -F "$format" "udp:127.0.0.1:$receiver_port"
  for _ in $(seq 100); do grep -q 'NET-SNMP version' "$work/trapd.log" 2>/dev/null && break; sleep 0.05; done
  echo "trap receiver: snmptrapd (PID $receiver_pid) on udp 127.0.0.1:$receiver_port"
}

trap_receiver_show() {
  local work=$1
  for _ in $(seq 100); do grep -q 'bindings:' "$work/trapd.log" && break; sleep 0.05; done
  sleep 0.1
  sed -n '/^receiver got:/,$p' "$work/trapd.log" | grep -v 'Stopped\|^Stopping'
  echo "(snmptrapd shows a v1 specific-trap as the last sub-identifier of its trap OID: .6 is 6)"
}

trap_receiver_stop() {
  background_stop "$receiver_pid"
  receiver_pid=
}
