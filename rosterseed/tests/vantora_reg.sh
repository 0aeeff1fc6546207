#!/usr/bin/env bash
# vantora-reg against a registry store laid out by hand in the store's documented
# format: each value exactly as stored, and a distinct status for a missing key or
# value, a usage error and an unreadable value.
# Usage: vantora_reg.sh path/to/vantora-reg
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VANTORA_REGISTRY_ROOT=$work/registry
key=$VANTORA_REGISTRY_ROOT/HKEY_LOCAL_MACHINE/SOFTWARE/Veltrix/Agent/1.0
mkdir -p "$key"
# value <file name> <type byte> <data (printf format)>
value() { printf "VREG\\x$2\\x00\\x00\\x00$3" > "$key/$1"; }
value "=ConfigPath" 01 '/srv/agent dir/agent.cfg \x00'
value "=NoNul" 01 'C:\\\\agent.cfg'
value "=Count" 04 '\x2c\x01\x00\x00'
value "=Blob" 03 '\x00\xff\x10'
value "=a%2Fb%3Dc" 01 'escaped\x00'
printf 'not a value' > "$key/=Damaged"

failures=0
# case <name> <expected status> <expected stdout, printf format> <arguments...>
case_() {
  local name=$1 status=$2 want; shift 2
  # Compared as hex bytes: a NUL printed by mistake shows.
  want=$(printf "$1" | od -An -v -tx1 | tr -d ' \n'); shift
  local got got_status=0
  got=$("$program" "$@" 2>/dev/null | od -An -v -tx1 | tr -d ' \n')
  "$program" "$@" >/dev/null 2>&1 || got_status=$?
  if [ "$got_status" != "$status" ] || [ "$got" != "$want" ]; then
    echo "FAIL $name: status $got_status (want $status), stdout bytes $got (want $want)"
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}
k='HKLM\SOFTWARE\Veltrix\Agent\1.0'
case_ "string, blanks kept, up to its NUL"  0 '/srv/agent dir/agent.cfg \n' query "$k" ConfigPath
case_ "long hive name"                       0 '/srv/agent dir/agent.cfg \n' query 'HKEY_LOCAL_MACHINE\SOFTWARE\Veltrix\Agent\1.0' ConfigPath
case_ "string stored without a NUL"          0 'C:\\\\agent.cfg\n' query "$k" NoNul
case_ "DWORD in decimal"                     0 '300\n'   query "$k" Count
case_ "binary in hexadecimal"                0 '00ff10\n' query "$k" Blob
case_ "escaped value name"                   0 'escaped\n' query "$k" 'a/b=c'
case_ "letter case counts"                   1 ''  query "$k" configpath
case_ "missing value"                        1 ''  query "$k" Missing
case_ "missing key"                          1 ''  query 'HKLM\SOFTWARE\Veltrix\Agent\2.0' ConfigPath
case_ "another hive"                         2 ''  query 'HKCU\SOFTWARE\Veltrix\Agent\1.0' ConfigPath
case_ "no value name"                        2 ''  query "$k"
case_ "not a query"                          2 ''  set "$k" ConfigPath x
case_ "damaged value file"                   3 ''  query "$k" Damaged
# Reading never writes: the store is byte for byte what it was.
before=$(cd "$VANTORA_REGISTRY_ROOT" && find . -printf '%p %s %m\n' | sort)
"$program" query 'HKLM\SOFTWARE\New\Key' Value >/dev/null 2>&1
after=$(cd "$VANTORA_REGISTRY_ROOT" && find . -printf '%p %s %m\n' | sort)
[ "$before" = "$after" ] && echo "PASS nothing written" || { echo "FAIL the store changed"; failures=$((failures + 1)); }

echo "vantora-reg: $failures failed"
[ "$failures" -eq 0 ]
