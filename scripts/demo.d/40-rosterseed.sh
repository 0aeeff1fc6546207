#!/usr/bin/env bash
# RosterSeed demo: drives the real program in a private tmux server, shows its
# screens, then the configuration file it wrote and the ConfigPath it stored.
set -euo pipefail
program="${SUITE_BUILD_DIR:?}/rosterseed/rosterseed"
. "$(dirname "$0")/../../testsupport/terminal_driver.sh"
work=$(mktemp -d)
trap 'term_stop; rm -rf "$work"' EXIT
export VANTORA_REGISTRY_ROOT="$work/registry"
config="$work/agent.cfg"
echo "RosterSeed $config   (registry under $VANTORA_REGISTRY_ROOT)"
term_start rosterseed-demo 80 24 \
  "VANTORA_REGISTRY_ROOT='$VANTORA_REGISTRY_ROOT' '$program' '$config'; echo \"RosterSeed ended with status \$?\"; sleep 600"
term_wait_for "Initialize Privileged User List"

term_keys Enter
term_wait_for "Add Privileged User"
term_keys Tab "hostA" Tab Enter
term_wait_for "The user name field is empty"
echo; echo "--- OK with the user name empty:"; term_compact_screen
term_keys Enter
term_keys BTab BTab "ops" Tab Tab Enter
term_wait_for "ops@hostA"
term_keys Enter
term_wait_for "Add Privileged User"
term_keys "admin" Tab "hostB" Tab Enter
term_wait_for "admin@hostB"
echo; echo "--- two users entered:"; term_compact_screen

term_keys Tab Tab Tab Tab Enter
term_wait_for "The creation of the configuration file succeeded."
echo; echo "--- OK pressed:"; term_compact_screen
term_keys Enter
term_wait_for "RosterSeed ended with status 0"

echo; echo "--- $config, byte for byte:"
od -c "$config"
echo; echo "--- the stored ConfigPath (store header, type 1 = REG_SZ, path and NUL):"
od -c "$VANTORA_REGISTRY_ROOT/HKEY_LOCAL_MACHINE/SOFTWARE/Veltrix/Agent/1.0/=ConfigPath"
