# Named checks for shell tests and test stages: each outcome is one line, PASS or FAIL and
# the check's name, and `failures` counts the failed ones for the script's final status.
# Source it, then:
#   check NAME COMMAND...   runs COMMAND: PASS NAME when it succeeds, FAIL NAME otherwise
#   pass NAME / fail NAME   reports an outcome the script decided itself
failures=0

pass() { echo "PASS $1"; }

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
