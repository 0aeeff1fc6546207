#!/usr/bin/env bash
# Makes the fuzzer's seed archives with real tools: Info-ZIP zip (stored,
# deflated, encrypted), libarchive's bsdtar and Python's zipfile (folders
# without attributes, bzip2, traversal names, an empty archive).
# usage: make_seeds.sh SEED_FOLDER
set -euo pipefail
seeds=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds" "$work/src/docs/deep"
printf 'hello\n' > "$work/src/a.txt"
printf 'nested text nested text nested text\n' > "$work/src/docs/deep/b.ndu"
: > "$work/src/empty.bin"
(cd "$work/src" && zip -q -r -X "$seeds/infozip-deflated.zip" .)
(cd "$work/src" && zip -q -r -X -0 "$seeds/infozip-stored.zip" .)
(cd "$work/src" && zip -q -P secret "$seeds/infozip-encrypted.zip" a.txt)
(cd "$work/src" && bsdtar --format zip -cf "$seeds/bsdtar.zip" .)
mk="$here/../tests/make_zip.py"
python3 "$mk" "$seeds/python-folders.zip" '[{"name": "docs/"}, {"name": "docs/x.txt", "data": "x"}]'
python3 "$mk" "$seeds/python-bzip2.zip" '[{"name": "b.txt", "data": "bzip2 bzip2", "method": "bzip2"}]'
python3 "$mk" "$seeds/python-traversal.zip" '[{"name": "../up.txt", "data": "u"}, {"name": "/abs.txt", "data": "a"}, {"name": "..\\x.txt", "data": "b"}]'
python3 "$mk" "$seeds/python-empty.zip" '[]'
