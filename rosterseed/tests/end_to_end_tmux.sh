#!/usr/bin/env bash
# Runs the real RosterSeed in a terminal (tmux): adds two users, writes a new
# configuration file, and checks the screens, the file's bytes and ConfigPath.
# Usage: end_to_end_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="rosterseed-e2e-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

config="$work/agent.cfg"
export VANTORA_REGISTRY_ROOT="$work/registry"

screen() { tmux -L "$socket" capture-pane -p -t rs; }

# Waits until the screen shows `text` (polling, at most about 20 s).
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.2
  done
  echo "FAIL: the screen never showed: $text"
  screen
  exit 1
}

keys() { tmux -L "$socket" send-keys -t rs "$@"; }

# Without a terminal the program says so and ends instead of waiting for keys.
if message=$(timeout 20 "$program" "$config" </dev/null 2>&1 >/dev/null); then
  echo "FAIL: ran without a terminal"; exit 1
fi
case $message in *"needs a terminal"*) ;; *) echo "FAIL: no terminal, got: $message"; exit 1 ;; esac
[ ! -e "$config" ] || { echo "FAIL: a file was written without a terminal"; exit 1; }

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 -s rs \
  "VANTORA_REGISTRY_ROOT='$VANTORA_REGISTRY_ROOT' '$program' '$config'; echo \"PROGRAM ENDED: \$?\"; sleep 600"

wait_for "Initialize Privileged User List"
wait_for "(*) Create/Overwrite File"
wait_for "$config"

# Focus starts on "Add".
add_user() {
  keys Enter
  wait_for "Add Privileged User"
  wait_for "System Name:"
  keys "$1" Tab "$2" Tab Enter
  wait_for "$1@$2"
}
add_user ops hostA
add_user admin hostB

# Add -> Remove -> path -> Browse... -> OK
keys Tab Tab Tab Tab Enter
wait_for "The creation of the configuration file succeeded."
screen | grep -qF "RosterSeed" || { echo "FAIL: the box's caption is not the program's name"; screen; exit 1; }
keys Enter
wait_for "PROGRAM ENDED: 0"

expected="$work/expected.cfg"
printf 'halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\nuser ops@hostA\r\nuser admin@hostB\r\n' >"$expected"
cmp "$config" "$expected" || { echo "FAIL: file bytes differ"; od -c "$config"; exit 1; }

# ConfigPath: a REG_SZ (type 1) holding the path and its NUL, behind the store's "VREG" header.
value="$VANTORA_REGISTRY_ROOT/HKEY_LOCAL_MACHINE/SOFTWARE/Veltrix/Agent/1.0/=ConfigPath"
printf 'VREG\001\000\000\000%s\000' "$config" >"$work/expected.value"
cmp "$value" "$work/expected.value" || { echo "FAIL: ConfigPath differs"; od -c "$value"; exit 1; }

echo "PASS: two users written, file and ConfigPath as expected"
