#!/usr/bin/env bash
# parcelkit-tool.exe under Wine against the Linux side's own tools, byte for byte:
#   an archive made by Info-ZIP zip extracts to exactly the tree it was made from;
#   an archive zipped under Wine passes Info-ZIP's unzip -t and gives back each file's bytes;
#   a Unix symbolic link planted in the target (Wine shows it as a reparse point) is not
#   followed; a non-ASCII argument reaches the program whole (wide command line), and with
#   the UTF-8 code page of its manifest even a name that code page 1252 cannot hold.
# Usage: tool_under_wine.sh PATH/TO/parcelkit-tool.exe   (WINEPREFIX as with-wine.sh sets it)
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/windows/wine-run.sh
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/src/docs/deep/deeper" "$work/src/data" "$work/src/emptydir"
printf 'top level\r\nline two\n' > "$work/src/readme.txt"
head -c 5000 /dev/zero | tr '\0' g > "$work/src/docs/guide.txt"
printf 'nested\n' > "$work/src/docs/deep/deeper/note.ndu"
: > "$work/src/empty.bin"
head -c 70000 /dev/urandom > "$work/src/data/random.bin"
(cd "$work/src" && zip -q -r -X ../bundle.zip .)

# Info-ZIP's archive, extracted under Wine into a Z:\ path with backslashes.
"$wine_run" "$tool" --quiet extract "$(win "$work/bundle.zip")" "$(win "$work/out")" \
  || fail "extracting Info-ZIP's archive"
diff -r "$work/src" "$work/out" || fail "the extracted tree differs from the source"

# An archive zipped under Wine, read by Info-ZIP.
printf 'accents\n' > "$work/src/données.txt"
"$wine_run" "$tool" zip "$(win "$work/wine.zip")" "$(win "$work/src/data/random.bin")" \
  "$(win "$work/src/readme.txt")" "$(win "$work/src/empty.bin")" "$(win "$work/src/données.txt")" \
  || fail "zipping under Wine"
unzip -tq "$work/wine.zip" >/dev/null || fail "unzip -t refuses the archive"
[ "$(unzip -Z1 "$work/wine.zip" | tr '\n' ' ')" = "random.bin readme.txt empty.bin données.txt " ] \
  || fail "entry names: $(unzip -Z1 "$work/wine.zip" | tr '\n' ' ')"
for name in random.bin readme.txt empty.bin; do
  unzip -p "$work/wine.zip" "$name" | cmp - "$(find "$work/src" -name "$name")" || fail "bytes of $name"
done
unzip -p "$work/wine.zip" "données.txt" | cmp - "$work/src/données.txt" || fail "bytes of données.txt"
# The program's manifest makes UTF-8 its ANSI code page, so names come back from
# ParcelKit whole and are printed as they are, even those that code page 1252
# (the system's here) cannot hold.
"$wine_run" "$tool" list "$(win "$work/wine.zip")" | tr -d '\r' | grep -q ' données\.txt$' \
  || fail "list does not print données.txt"
mkdir -p "$work/greek"
printf 'omega\n' > "$work/greek/ωμέγα.txt"
found=$("$wine_run" "$tool" search "$(win "$work/greek")\\ωμέγα.txt" | tr -d '\r') \
  || fail "a name beyond code page 1252 was not searched"
[ "$found" = "ωμέγα.txt" ] || fail "search printed: $found"

# A link planted where a folder of the archive belongs.
mkdir -p "$work/victim" "$work/trap"
ln -s ../victim "$work/trap/docs"
if "$wine_run" "$tool" --quiet extract "$(win "$work/bundle.zip")" "$(win "$work/trap")"; then
  fail "extraction through a planted link reported success"
fi
[ -z "$(ls -A "$work/victim")" ] || fail "written through the link: $(ls -A "$work/victim")"
echo "tool under Wine: extraction and zipping agree with Info-ZIP byte for byte"
