#!/usr/bin/env bash
# Runs the real RosterSeed in a terminal (tmux) over existing files: create/
# overwrite empties the file in place (mode, owner, symbolic and hard links
# kept), a file the user may not write is refused with the open error and the
# dialog stays, and a write stopped by the file-size limit is reported while
# the dialog stays. Usage: overwrite_in_place_tmux.sh path/to/RosterSeed
set -euo pipefail
program=$1
. "$(dirname "$0")/tmux_session.sh"

block=$'halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\n'

# The tab order is Add, Remove, path, Browse..., OK, Use Existing File,
# Create/Overwrite File, list, Help. Chooses Create/Overwrite with Enter on its
# radio button, then presses OK.
overwrite_and_ok() {
  term_wait_for "(*) Use Existing File"
  term_keys Tab Tab Tab Tab Tab Tab Enter
  term_wait_for "(*) Create/Overwrite File"
  term_wait_for "( ) Use Existing File"
  term_keys BTab BTab Enter
}

# --- In place: the file keeps its mode, owner and links. `open_as` names the
# path given to the program, `file` the file it leads to.
overwrite_case() {
  local name=$1 open_as=$2 file=$3
  local registry="$work/registry-$name"
  start "VANTORA_REGISTRY_ROOT='$registry' '$program' '$open_as'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
  wait_ready "(*) Use Existing File"
  add_user ops hostA
  overwrite_and_ok
  term_wait_for "You are about to overwrite an existing file."
  term_keys Enter   # Yes
  term_wait_for "The creation of the configuration file succeeded."
  term_keys Enter
  term_wait_for "PROGRAM ENDED: 0"
  printf '%suser ops@hostA\r\n' "$block" >"$work/expected"
  cmp "$file" "$work/expected" || term_fail "$name: the file was not rewritten in place"
}

target="$work/users.cfg"
printf 'old secret contents, longer than the new block and more\r\n%.0s' 1 2 3 >"$target"
chmod 600 "$target"
chown 65534:65534 "$target" 2>/dev/null || true
owner=$(stat -c %u:%g "$target")
inode=$(stat -c %i "$target")
ln -s "$target" "$work/via-symlink.cfg"
ln "$target" "$work/hard-link.cfg"

for c in "plain $target" "symlink $work/via-symlink.cfg" "hardlink $work/hard-link.cfg"; do
  set -- $c
  overwrite_case "$1" "$2" "$target"
  [ "$(stat -c %a "$target")" = 600 ] || term_fail "$1: mode became $(stat -c %a "$target")"
  [ "$(stat -c %u:%g "$target")" = "$owner" ] || term_fail "$1: owner became $(stat -c %u:%g "$target")"
  [ "$(stat -c %i "$target")" = "$inode" ] || term_fail "$1: the file was replaced by another"
  [ -L "$work/via-symlink.cfg" ] || term_fail "$1: the symbolic link was replaced"
  cmp "$work/hard-link.cfg" "$target" || term_fail "$1: the hard link was split"
  echo "PASS: overwrite through $1 kept mode 600, owner, symbolic and hard link"
done

# --- A 0444 file of an ordinary user in that user's folder: refused, kept.
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  own="$work/own"
  mkdir "$own"
  chown 65534:65534 "$own"
  readonly_file="$own/agent.cfg"
  printf 'keep these bytes\r\n' >"$readonly_file"
  chown 65534:65534 "$readonly_file"
  chmod 444 "$readonly_file"
  start "setpriv --reuid=65534 --regid=65534 --clear-groups env VANTORA_REGISTRY_ROOT='$own/registry' '$program' '$readonly_file'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
  wait_ready "(*) Use Existing File"
  add_user ops hostA
  overwrite_and_ok
  term_wait_for "An error occured opening file: $readonly_file"
  term_screen | grep -qF "You are about to overwrite" && term_fail "asked to overwrite a file that may not be written"
  term_keys Enter
  term_wait_for "Initialize Privileged User List"
  sleep 0.5
  term_screen | grep -qF "PROGRAM ENDED" && term_fail "the dialog did not stay"
  [ "$(cat "$readonly_file")" = $'keep these bytes\r' ] || term_fail "the read-only file changed"
  [ "$(stat -c %a:%u "$readonly_file")" = 444:65534 ] || term_fail "the read-only file was replaced"
  [ ! -e "$own/registry" ] || term_fail "ConfigPath was stored"
  echo "PASS: a 0444 file of an ordinary user is refused with the open error and kept"
else
  echo "SKIP: cannot run as an ordinary user here (setpriv)"
fi

# --- A write stopped by the file-size limit: reported, the dialog stays.
limited="$work/limited.cfg"
start "prlimit --fsize=70 -- env VANTORA_REGISTRY_ROOT='$work/registry-limit' '$program' '$limited'; echo \"PROGRAM ENDED: \$?\"; sleep 600"
wait_ready "(*) Create/Overwrite File"
add_user ops hostA
term_keys Tab Tab Tab Tab Enter
term_wait_for "The file size exceeds the limit allowed"
term_wait_for "$limited"
term_keys Enter
term_wait_for "Initialize Privileged User List"
term_wait_for "ops@hostA"
sleep 0.5
term_screen | grep -qF "PROGRAM ENDED" && term_fail "the program ended after the failed write"
[ "$(stat -c %s "$limited")" = 70 ] || term_fail "the file holds $(stat -c %s "$limited") bytes, not the 70 the limit allows"
[ ! -e "$work/registry-limit" ] || term_fail "ConfigPath was stored after a failed write"
echo "PASS: a write stopped by the size limit is reported and the dialog stays"
