#!/usr/bin/env bash
# RosterSeed demo: drives the real program in a private tmux server, shows its
# screens, then the configuration file it wrote and the ConfigPath it stored.
set -euo pipefail
program="${SUITE_BUILD_DIR:?}/rosterseed/RosterSeed"
work=$(mktemp -d)
socket="rosterseed-demo-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export VANTORA_REGISTRY_ROOT="$work/registry"
config="$work/agent.cfg"

screen() { tmux -L "$socket" capture-pane -p -t demo | sed '/^[[:space:]]*$/d'; }
wait_for() {
  for _ in $(seq 1 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.2
  done
  echo "the screen never showed: $1"; screen; exit 1
}
keys() { tmux -L "$socket" send-keys -t demo "$@"; }

echo "RosterSeed $config   (registry under $VANTORA_REGISTRY_ROOT)"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 -s demo \
  "VANTORA_REGISTRY_ROOT='$VANTORA_REGISTRY_ROOT' '$program' '$config'; echo \"RosterSeed ended with status \$?\"; sleep 600"
wait_for "Initialize Privileged User List"

keys Enter
wait_for "Add Privileged User"
keys Tab "hostA" Tab Enter
wait_for "The user name field is empty"
echo; echo "--- OK with the user name empty:"; screen
keys Enter
keys BTab BTab "ops" Tab Tab Enter
wait_for "ops@hostA"
keys Enter
wait_for "Add Privileged User"
keys "admin" Tab "hostB" Tab Enter
wait_for "admin@hostB"
echo; echo "--- two users entered:"; screen

keys Tab Tab Tab Tab Enter
wait_for "The creation of the configuration file succeeded."
echo; echo "--- OK pressed:"; screen
keys Enter
wait_for "RosterSeed ended with status 0"

echo; echo "--- $config, byte for byte:"
od -c "$config"
echo; echo "--- the stored ConfigPath (store header, type 1 = REG_SZ, path and NUL):"
od -c "$VANTORA_REGISTRY_ROOT/HKEY_LOCAL_MACHINE/SOFTWARE/Veltrix/Agent/1.0/=ConfigPath"
