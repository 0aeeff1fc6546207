# Programs run beside a shell test, demo or benchmark (a trap receiver, a virtual
# display), started in the background and stopped by the process id they were started
# with, never by a name: the one way the suite's scripts do it (C++ tests use
# suite_test/background_program.h). Source it, then:
#   background_start VAR OUTPUT COMMAND...   starts COMMAND with standard input from /dev/null
#                                            and standard output and error appended to OUTPUT;
#                                            VAR gets its process id
#   background_running PID                   true while that process has not ended
#   background_wait PID                      waits for it to end; returns its exit status
#   background_stop PID                      ends it (TERM) and waits for it; nothing if it ended
#   background_stop_all                      stops every process started here that still runs
# A script's EXIT trap calls background_stop_all (or background_stop for each it keeps).
# Sourced a second time (by two helpers), it keeps what it started.
declare -p background_pids >/dev/null 2>&1 || background_pids=()

background_start() {
  local bg_var=$1 bg_output=$2
  shift 2
  "$@" </dev/null >>"$bg_output" 2>&1 &
  local bg_pid=$!
  background_pids+=("$bg_pid")
  printf -v "$bg_var" '%s' "$bg_pid"
}

# A zombie (ended, not yet waited for) counts as ended.
background_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

background_forget() {
  local kept=() p
  for p in "${background_pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  background_pids=("${kept[@]}")
}

background_wait() {
  local status=0
  wait "$1" 2>/dev/null || status=$?
  background_forget "$1"
  return "$status"
}

background_stop() {
  [ -n "${1:-}" ] || return 0
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  background_forget "$1"
}

background_stop_all() {
  local p
  for p in "${background_pids[@]}"; do background_stop "$p"; done
}
