#!/usr/bin/env bash
# tagwire-dump from the shell: the dump of a known chain line for line, the byte-order
# options, a hidden subtree shown as data and revealed, and input that does not decode
# (the error's name and the offset of the node at fault, status 1).
# Usage: dump_tool_test.sh path/to/tagwire-dump VERSION
set -uo pipefail
tool=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes() { printf "$(sed -E 's/([0-9a-f]{2}) ?/\\x\1/g' <<<"$1")"; }
# Pointers differ from run to run; a null pointer ("0") is kept.
norm() { sed -E 's/^(-+(data |embedded |peer )?address: +)0x[0-9a-f]+$/\1PTR/'; }

# A container with tag 0x10 holding a two-byte number (tag 1) and the text "hi" (tag
# 0x0102), then a peer with tag 0x20 holding 5; little-endian, as built on this host.
example='20 10 0b 00 01 02 34 12 40 02 01 02 68 69 00 20 01 05'
# The same with the container hidden: a data node of the 11 bytes of its embedded list.
hidden='00 10 0b 00 01 02 34 12 40 02 01 02 68 69 00 20 01 05'
bytes "$example" > "$work/example.bin"
bytes "$hidden" > "$work/hidden.bin"
cat > "$work/example.dump" <<'DUMP'
-address:                      PTR
-depth:                        0
-tag:                          0x10 (16)
-tld length:                   0xe (14)
-tld header length:            0x3 (3)
-control value:                0x20
-control taglength:            1
-control lengthlength:         1
-control embedded:             TRUE
-embedded count:               2
-embedded address:             PTR
-peer address:                 PTR
-length:                       0xb (11)
-data address:                 0
-data numerical:               <VALID NULL POINTER>
-data string:                  <VALID NULL POINTER>
-data hexstring:               <VALID NULL POINTER>

--address:                      PTR
--depth:                        1
--tag:                          0x1 (1)
--tld length:                   0x5 (5)
--tld header length:            0x3 (3)
--control value:                0x0
--control taglength:            1
--control lengthlength:         1
--control embedded:             FALSE
--embedded count:               0
--embedded address:             0
--peer address:                 PTR
--length:                       0x2 (2)
--data address:                 PTR
--data numerical:               4660 (0x1234)
--data string:                  4.
--data hexstring:               34:12

--address:                      PTR
--depth:                        1
--tag:                          0x102 (258)
--tld length:                   0x6 (6)
--tld header length:            0x4 (4)
--control value:                0x40
--control taglength:            2
--control lengthlength:         1
--control embedded:             FALSE
--embedded count:               0
--embedded address:             0
--peer address:                 0
--length:                       0x2 (2)
--data address:                 PTR
--data numerical:               26984 (0x6968)
--data string:                  hi
--data hexstring:               68:69

-address:                      PTR
-depth:                        0
-tag:                          0x20 (32)
-tld length:                   0x4 (4)
-tld header length:            0x3 (3)
-control value:                0x0
-control taglength:            1
-control lengthlength:         1
-control embedded:             FALSE
-embedded count:               0
-embedded address:             0
-peer address:                 0
-length:                       0x1 (1)
-data address:                 PTR
-data numerical:               5 (0x5)
-data string:                  .
-data hexstring:               05

DUMP

. "$(dirname "$0")/../../testsupport/checks.sh"

# same_dump <name> <arguments...>: the dump equals the example's.
same_dump() {
  local name=$1; shift
  if diff <("$tool" "$@" 2>&1 | norm) "$work/example.dump" >"$work/diff"; then pass "$name"; else
    fail "$name"; cat "$work/diff"; fi
}
same_dump "the example chain"                      "$work/example.bin"
same_dump "the example from standard input"        - <"$work/example.bin"
same_dump "--little-endian reads it the same"      --little-endian "$work/example.bin"
same_dump "a hidden subtree revealed by its tag"   --reveal 0x10 "$work/hidden.bin"
same_dump "--reveal in decimal"                    --reveal 16 "$work/hidden.bin"

# has <name> <line pattern (grep -E, whole line)>... -- <arguments...>
has() {
  local name=$1 patterns=(); shift
  while [ "$1" != "--" ]; do patterns+=("$1"); shift; done; shift
  local out; out=$("$tool" "$@" 2>&1)
  for p in "${patterns[@]}"; do
    grep -Eqx -- "$p" <<<"$out" || { fail "$name: no line $p"; return; }
  done
  pass "$name"
}
# Big-endian headers: tag 0x0102 is read as 0x0201, and the nodes are marked big-endian,
# so the number 34 12 reads as 0x3412.
has "--big-endian" '--tag: +0x201 \(513\)' '--data numerical: +13330 \(0x3412\)' -- --big-endian "$work/example.bin"
has "hidden subtree shown as data" '-control value: +0x0' '-embedded count: +0' \
  '-data hexstring: +00:01:02:34:12:40:02:01:02:68:69' -- "$work/hidden.bin"

# undecodable <name> <hex bytes> <stderr> [arguments...]: status 1, nothing on standard output.
undecodable() {
  local name=$1 hex=$2 want=$3; shift 3
  bytes "$hex" > "$work/bad.bin"
  local out err status=0
  out=$("$tool" "$@" "$work/bad.bin" 2>"$work/err") || status=$?
  err=$(sed "s#$work/##" "$work/err")
  if [ "$status" = 1 ] && [ -z "$out" ] && [ "$err" = "$want" ]; then pass "$name"; else
    fail "$name: status $status, stderr: $err"; fi
}
undecodable "ASCII-mode control byte" '01 00 00' \
  "tagwire-dump: bad.bin: does not decode: TLD_ERROR_ASCII_MODE (1) at offset 0 (0x0)"
undecodable "shorter than a node" '00 01' \
  "tagwire-dump: bad.bin: does not decode: TLD_ERROR_SIZE_MISMATCH (6) at offset 0 (0x0)"
undecodable "last node cut short" '20 10 0b 00 01 02 34 12 40 02 01 02 68 69 00 20 01' \
  "tagwire-dump: bad.bin: does not decode: TLD_ERROR_SIZE_MISMATCH (6) at offset 14 (0xe)"
undecodable "fault inside an embedded list" '00 20 01 05 20 10 03 01 00 00' \
  "tagwire-dump: bad.bin: does not decode: TLD_ERROR_ASCII_MODE (1) at offset 7 (0x7)"
undecodable "empty input" '' \
  "tagwire-dump: bad.bin: does not decode: TLD_ERROR_SIZE_MISMATCH (6)"

# A hidden subtree that does not decode: said, status 1, and the dump shows the node's state.
bytes '00 10 03 01 00 00' > "$work/bad-hidden.bin"
status=0
out=$("$tool" --reveal 0x10 "$work/bad-hidden.bin" 2>"$work/err") || status=$?
if [ "$status" = 1 ] && grep -q "tag 0x10 (16) does not decode: TLD_ERROR_ASCII_MODE (1)" "$work/err" &&
   grep -Eqx -- '-control value: +0x20 <ERROR: embedded pointer does NOT exist>' <<<"$out"; then
  pass "hidden subtree that does not decode"
else
  fail "hidden subtree that does not decode: status $status, $(cat "$work/err")"
fi

status=0; "$tool" "$work/missing.bin" 2>/dev/null || status=$?
[ "$status" = 2 ] && pass "missing file: status 2" || fail "missing file: status $status"
status=0; "$tool" --big-endian --little-endian "$work/example.bin" >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] && pass "two byte orders: usage error" || fail "two byte orders: status $status"
[ "$("$tool" --version)" = "tagwire-dump $version" ] &&
  "$tool" --help | grep -q '^usage: tagwire-dump' && pass "--help and --version on standard output" ||
  fail "--help or --version"

echo "tagwire-dump: $failures failed"
[ "$failures" -eq 0 ]
