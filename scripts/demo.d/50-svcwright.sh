#!/usr/bin/env bash
# svcwright against a temporary unit folder: the agent twice, the trap catcher
# twice, a missing path; shows each run's boxes (standard error), exit status
# and the unit files written.
set -uo pipefail
program=${SUITE_BUILD_DIR:?}/svcwright/svcwright
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VANTORA_UNIT_DIR=$work/units
mkdir -p "$VANTORA_UNIT_DIR" "$work/bin"
for exe in agent.exe qxbsrv.exe; do
  printf '#!/bin/sh\n' > "$work/bin/$exe"
  chmod 755 "$work/bin/$exe"
done

install() {
  echo "\$ svcwright $*"
  "$program" "$@"
  echo "(exit status $?)"
  echo
}

install
install "$work/bin/missing.exe"
install "$work/bin/agent.exe"
install "$work/bin/agent.exe"
install "$work/bin/qxbsrv.exe"
install "$work/bin/qxbsrv.exe"

echo "--- unit folder"
(cd "$VANTORA_UNIT_DIR" && find . -mindepth 1 | sort | while read -r p; do
  if [ -L "$p" ]; then echo "$p -> $(readlink "$p")"; elif [ -d "$p" ]; then echo "$p/"; else echo "$p"; fi
done)
for unit in "$VANTORA_UNIT_DIR"/*.service; do
  echo "--- $(basename "$unit")"
  cat "$unit"
done
if command -v systemd-analyze >/dev/null; then
  echo "--- systemd-analyze verify"
  systemd-analyze verify "$VANTORA_UNIT_DIR"/*.service && echo "both units verified"
fi
