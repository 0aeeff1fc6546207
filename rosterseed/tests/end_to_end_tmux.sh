#!/usr/bin/env bash
# Runs the real RosterSeed in a terminal (tmux): adds two users, writes a new
# configuration file, and checks the screens, the file's bytes and ConfigPath.
# Usage: end_to_end_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
. "$(dirname "$0")/tmux_session.sh"

config="$work/agent.cfg"
export VANTORA_REGISTRY_ROOT="$work/registry"

# Without a terminal the program says so and ends instead of waiting for keys.
if message=$(timeout 20 "$program" "$config" </dev/null 2>&1 >/dev/null); then
  echo "FAIL: ran without a terminal"; exit 1
fi
case $message in *"needs a terminal"*) ;; *) echo "FAIL: no terminal, got: $message"; exit 1 ;; esac
[ ! -e "$config" ] || { echo "FAIL: a file was written without a terminal"; exit 1; }

start "VANTORA_REGISTRY_ROOT='$VANTORA_REGISTRY_ROOT' '$program' '$config'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
wait_ready "(*) Create/Overwrite File"
term_wait_for "$config"

add_user ops hostA
add_user admin hostB

# Add -> Remove -> path -> Browse... -> OK
term_keys Tab Tab Tab Tab Enter
term_wait_for "The creation of the configuration file succeeded."
term_screen | grep -qF "$(basename "$program")" || term_fail "the box's caption is not the program's name"
term_keys Enter
term_wait_for "PROGRAM ENDED: 0"

expected="$work/expected.cfg"
printf 'halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\nuser ops@hostA\r\nuser admin@hostB\r\n' >"$expected"
cmp "$config" "$expected" || { echo "FAIL: file bytes differ"; od -c "$config"; exit 1; }

# ConfigPath: a REG_SZ (type 1) holding the path and its NUL, behind the store's "VREG" header.
value="$VANTORA_REGISTRY_ROOT/HKEY_LOCAL_MACHINE/SOFTWARE/Veltrix/Agent/1.0/=ConfigPath"
printf 'VREG\001\000\000\000%s\000' "$config" >"$work/expected.value"
cmp "$value" "$work/expected.value" || { echo "FAIL: ConfigPath differs"; od -c "$value"; exit 1; }

echo "PASS: two users written, file and ConfigPath as expected"
