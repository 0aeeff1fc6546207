#!/usr/bin/env bash
# ParcelKit demo: a package bundle made with Info-ZIP zip is listed, extracted
# with its "NDU: " log, searched by wildcard, its manifest read and its files
# zipped again (checked by Info-ZIP unzip -t), and a bundle with a traversal name
# is refused without anything landing outside the target folder.
set -euo pipefail
: "${SUITE_BUILD_DIR:?run through scripts/demo.sh}"
tool=$SUITE_BUILD_DIR/parcelkit/parcelkit-tool
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/src/modules/agent" "$work/src/docs"
printf 'File=/modules/agent/agent.ndu\nFile=/modules/agent/agent.ena\n' > "$work/src/bundle.lst"
head -c 40000 /dev/urandom > "$work/src/modules/agent/agent.ndu"
printf 'enable=1\n' > "$work/src/modules/agent/agent.ena"
printf 'Read me first.\n' > "$work/src/docs/readme.txt"
(cd "$work/src" && zip -q -r -X "$work/update.pbu" .)

echo "--- list update.pbu"
"$tool" list "$work/update.pbu"
echo "--- extract into the folder named after the bundle (log on standard error)"
"$tool" extract "$work/update.pbu" 2>&1 | sed "s#$work#<work>#g"
diff -r "$work/src" "$work/update" && echo "extracted tree matches the source"
echo "--- search <work>/update/modules/agent/*.NDU"
"$tool" search "$work/update/modules/agent/*.NDU"
echo "--- search a missing folder"
"$tool" search "$work/missing/*.lst" 2>&1 | sed "s#$work#<work>#g" || true

echo "--- the bundle's manifest and the package files it lists"
"$tool" manifest "$work/update/" | sed "s#$work#<work>#g"
echo "--- zip the package files again (bare names, deflated) and list the new bundle"
"$tool" --quiet zip "$work/repack.pbu" "$work/update/modules/agent/agent.ndu" "$work/update/modules/agent/agent.ena" "$work/update/bundle.lst"
"$tool" list "$work/repack.pbu"
unzip -tq "$work/repack.pbu" | sed "s#$work#<work>#g"

echo "--- a bundle whose entry climbs out of the target folder"
python3 "$here/parcelkit/tests/make_zip.py" "$work/evil.pbu" \
  '[{"name": "ok.txt", "data": "fine"}, {"name": "../../escaped.txt", "data": "pwned"}]'
mkdir -p "$work/a/b"
"$tool" extract "$work/evil.pbu" "$work/a/b/out" 2>&1 | sed "s#$work#<work>#g" || echo "(refused, exit status $?)"
if [ -e "$work/escaped.txt" ]; then echo "ESCAPED"; exit 1; else echo "nothing written outside the target folder"; fi
