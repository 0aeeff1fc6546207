#!/usr/bin/env bash
# --help and --version of the three programs: alone on the command line they print on
# standard output and end with 0, with nothing on standard error; next to other
# arguments they keep their old meaning. alertcast runs inside a network namespace of
# its own (loopback only), so a host-name lookup of "--help" could not leave the machine
# and would show as a failed lookup instead of the usage.
# Usage: standard_options.sh ALERTCAST SVCWRIGHT ROSTERSEED VERSION   (77: no unshare -n)
set -uo pipefail
alertcast=$1 svcwright=$2 rosterseed=$3 version=$4
unshare -n true 2>/dev/null || { echo "SKIP: unshare -n is not permitted here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# svcwright would write its units here, should an argument ever be taken as a path.
export VANTORA_UNIT_DIR=$work/units VANTORA_REGISTRY_ROOT=$work/registry
mkdir -p "$VANTORA_UNIT_DIR"

failures=0
# case <name> <expected status> <expected stdout> <expected stderr pattern> <command...>
case_() {
  local name=$1 status=$2 out=$3 err=$4; shift 4
  local got_out got_err got_status=0
  got_out=$("$@" 2>"$work/stderr" </dev/null) || got_status=$?
  got_err=$(cat "$work/stderr")
  if [ "$got_status" != "$status" ] || [ "$got_out" != "$out" ] || [[ "$got_err" != $err ]]; then
    echo "FAIL $name: status $got_status (want $status)"
    echo "  stdout: $got_out"; echo "  stderr: $got_err"
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}
netns() { unshare -n "$@"; }

usage_alertcast="usage: $alertcast destination [-f source] [-c community] [-h halcyra-host] [-d device] [-n event-num] [-e \"event text\"] [-s storage system] [-t severity]"
case_ "alertcast --help"      0 "$usage_alertcast"           ""  netns "$alertcast" --help
case_ "alertcast --version"   0 "alertcast $version"         ""  netns "$alertcast" --version
case_ "svcwright --help"      0 "usage: svcwright [-s] path" ""  "$svcwright" --help
case_ "svcwright --version"   0 "svcwright $version"         ""  "$svcwright" --version
case_ "rosterseed --help"     0 "usage: rosterseed [path]"   ""  "$rosterseed" --help
case_ "rosterseed --version"  0 "rosterseed $version"        ""  "$rosterseed" --version

# Anywhere else on the command line they are what they always were: alertcast's
# destination is looked up (and cannot be resolved without a network), svcwright's path
# is the whole text, RosterSeed's first argument that is not a flag is the path and
# without a terminal it says it needs one.
case_ "alertcast --help as a destination" 0 "Invalid Address or DNS Name, --help" "" \
  netns "$alertcast" --help -t info
case_ "svcwright --version as a path" 1 "" "*Vantora Agent executable can*not be found*" "$svcwright" --version extra
case_ "rosterseed --help next to a path" 1 "" "*needs a terminal*" "$rosterseed" --help "$work/agent.cfg"
[ -z "$(ls -A "$VANTORA_UNIT_DIR")" ] || { echo "FAIL a unit was written"; failures=$((failures + 1)); }

echo "standard options: $failures failed"
[ "$failures" -eq 0 ]
