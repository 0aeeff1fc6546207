#!/usr/bin/env bash
# parcelkit-tool as its users meet it: --help and --version, a distinct message for
# each way an archive fails to open, zip with nothing added, and the progress, seen in
# a terminal (tmux) and absent in a pipe.
# Usage: tool_test.sh path/to/parcelkit-tool VERSION   (77: zip or tmux missing)
set -uo pipefail
tool=$(realpath "$1") version=$2
command -v zip >/dev/null || { echo "SKIP: Info-ZIP's zip is not installed"; exit 77; }
. "$(dirname "$0")/../../testsupport/terminal_driver.sh"
work=$(mktemp -d)
trap 'term_stop; rm -rf "$work"' EXIT
cd "$work" || exit 1

printf 'hello\n' > small.txt
head -c 200000 /dev/zero | tr '\0' 'x' > large.txt
zip -q good.zip small.txt large.txt
size=$(stat -c %s good.zip)
head -c $((size / 2)) good.zip > truncated.zip
printf 'just some text, not an archive\n' > text.zip
: > empty.zip
mkdir folder.zip
printf 'older\n' > kept.zip

failures=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# case <name> <status> <stdout pattern> <stderr pattern> <arguments...>
case_() {
  local name=$1 status=$2 out=$3 err=$4; shift 4
  local got_out got_err got_status=0
  got_out=$("$tool" "$@" 2>"$work/stderr" </dev/null) || got_status=$?
  got_err=$(cat "$work/stderr")
  if [ "$got_status" = "$status" ] && [[ "$got_out" == $out ]] && [[ "$got_err" == $err ]]; then
    pass "$name"
  else
    fail "$name: status $got_status (want $status)"; echo "  stdout: $got_out"; echo "  stderr: $got_err"
  fi
}

case_ "--help on standard output"    0 "usage: parcelkit-tool *--progress*" "" --help
case_ "--version"                    0 "parcelkit-tool $version" "" --version
case_ "usage error on standard error" 2 "" "usage: parcelkit-tool *" list
for command in list extract; do
  case_ "$command: missing file"      1 "" "parcelkit-tool: missing.zip: no such file"  --quiet $command missing.zip
  case_ "$command: not a zip archive" 1 "" "parcelkit-tool: text.zip: not a zip archive" --quiet $command text.zip
  case_ "$command: truncated archive" 1 "" "parcelkit-tool: truncated.zip: truncated zip archive*" --quiet $command truncated.zip
  case_ "$command: empty file"        1 "" "parcelkit-tool: empty.zip: an empty file, not a zip archive" --quiet $command empty.zip
  case_ "$command: a folder"          1 "" "parcelkit-tool: folder.zip: a folder, not a zip archive" --quiet $command folder.zip
done
case_ "list of a good archive" 0 "2 entries*small.txt*large.txt" "" --quiet list good.zip

# zip with nothing added leaves no archive behind, and an older file of that name alone.
case_ "zip: no file exists" 1 "" "*new.zip: nothing to add*" --quiet zip new.zip missing.txt
[ ! -e new.zip ] && pass "zip: no archive left" || fail "zip: an archive was left ($(stat -c %s new.zip) bytes)"
case_ "zip: first file cannot be added" 1 "" "*missing.txt: cannot be added*new2.zip: nothing added, no archive written" \
  --quiet zip new2.zip missing.txt small.txt
[ ! -e new2.zip ] && pass "zip: no archive left after a failed first file" || fail "zip: new2.zip was left"
case_ "zip: older file of that name kept" 1 "" "*nothing to add*" --quiet zip kept.zip missing.txt
[ "$(cat kept.zip)" = older ] && pass "zip: kept.zip unchanged" || fail "zip: kept.zip changed"
case_ "zip: two files" 0 "" "" --quiet zip made.zip small.txt large.txt
unzip -Z1 made.zip 2>/dev/null | tr '\n' ' ' | grep -qx 'small.txt large.txt ' && pass "zip: both entries" ||
  fail "zip: entries $(unzip -Z1 made.zip 2>&1 | tr '\n' ' ')"
# Threads: the archive is the same for any -j; a file that is missing is still named.
cp small.txt small2.txt && cp large.txt large2.txt
case_ "zip -j 1" 0 "" "" --quiet -j 1 zip one.zip small.txt large.txt small2.txt large2.txt
case_ "zip -j3" 0 "" "" --quiet -j3 zip three.zip small.txt large.txt small2.txt large2.txt
cmp -s one.zip three.zip && pass "zip: -j 1 and -j3 write the same archive" || fail "zip: -j 1 and -j3 differ"
case_ "zip -j 3: missing file named" 1 "" "*missing.txt: cannot be added*" --quiet -j 3 zip gap.zip small.txt missing.txt large.txt
# Extraction threads: the tree and the log (times aside) are the same for any -j.
"$tool" -j 1 extract one.zip x1 2> x1.log && "$tool" -j3 extract one.zip x3 2> x3.log &&
  diff -r x1 x3 >/dev/null && diff <(sed 's/^[^ ]* //; s/x1/X/g' x1.log) <(sed 's/^[^ ]* //; s/x3/X/g' x3.log) >/dev/null &&
  pass "extract: -j 1 and -j3 give the same tree and log" || fail "extract: -j 1 and -j3 differ"
case_ "extract -j 0: usage" 2 "" "usage:*" --quiet -j 0 extract one.zip x0
for bad in "-j 0" "-j x" "-j"; do
  case_ "zip $bad: usage" 2 "" "usage:*" --quiet $bad zip bad.zip small.txt
done

# Progress: absent in a pipe, one line per step with --progress, in place on a terminal.
"$tool" --quiet extract good.zip piped 2>&1 | cat > piped.out
[ ! -s piped.out ] && pass "no progress in a pipe" || fail "progress in a pipe: $(cat piped.out)"
"$tool" --quiet --progress extract good.zip asked 2> asked.err
grep -qx "2/2 entries, 200006/200006 bytes" asked.err && grep -qx "1/2 entries, 6/200006 bytes" asked.err &&
  pass "--progress in a pipe: one line per entry" || fail "--progress: $(cat asked.err)"
"$tool" --quiet --progress zip progress.zip small.txt large.txt 2> zipped.err
grep -qx "2/2 files, 200006/200006 bytes" zipped.err && pass "--progress of zip" || fail "zip --progress: $(cat zipped.err)"

term_start parcelkit-tool 100 10 "cd '$work' && '$tool' --quiet extract good.zip shown; echo \"TOOL ENDED: \$?\"; sleep 600"
term_wait_for "TOOL ENDED: 0"
term_screen | grep -q "2/2 entries, 200006/200006 bytes" && pass "progress on a terminal" ||
  { fail "no progress on a terminal"; term_screen; }
cmp -s shown/large.txt large.txt && pass "extracted while showing progress" || fail "shown/large.txt differs"

echo "parcelkit-tool: $failures failed"
[ "$failures" -eq 0 ]
