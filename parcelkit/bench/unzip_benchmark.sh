#!/usr/bin/env bash
# Extraction benchmark: one archive of about 200 MB (built here) extracted into a
# fresh folder by VNTUnzipper::unzip (through parcelkit-tool), Info-ZIP
# `unzip -q -o`, libarchive's `bsdtar -xf`, and inflated without writing (the
# ceiling, with 64 KiB reads and with the 2 KiB reads extraction makes). Prints
# medians (hyperfine) and ratios as a Markdown table, then the system calls each
# extractor makes (strace -f -c).
# usage: parcelkit/bench/unzip_benchmark.sh [RUNS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
build=build/release
work=$PWD/build/bench-parcelkit
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target parcelkit-tool parcelkit_inflate_ceiling >/dev/null
mkdir -p "$work"
if [ ! -f "$work/bundle.zip" ]; then
  echo "building the corpus and its archive..." >&2
  rm -rf "$work/corpus"
  python3 parcelkit/bench/make_corpus.py "$work/corpus"
  (cd "$work/corpus" && zip -q -r -X "$work/bundle.zip" .)
fi
ls -l "$work/bundle.zip" >&2
pk=$PWD/$build/parcelkit/parcelkit-tool
ceiling=$PWD/$build/parcelkit/parcelkit_inflate_ceiling
cd "$work"
# Every extraction must give the same tree as Info-ZIP before it is timed.
rm -rf ref out && unzip -q -o bundle.zip -d ref && "$pk" --quiet extract bundle.zip out && diff -r ref out
rm -rf ref out
hyperfine --runs "$runs" --warmup 1 --prepare 'rm -rf out' --export-json results.json \
  -n parcelkit "$pk --quiet extract bundle.zip out" \
  -n unzip 'unzip -q -o bundle.zip -d out' \
  -n bsdtar 'mkdir -p out && bsdtar -xf bundle.zip -C out' \
  -n inflate-only "$ceiling bundle.zip" \
  -n inflate-only-2k "$ceiling bundle.zip 2048" >&2
rm -rf out
python3 - <<'PY'
import json
r = {x["command"]: x for x in json.load(open("results.json"))["results"]}
med = {k: v["median"] for k, v in r.items()}
print("| extraction | median (s) | vs unzip | vs bsdtar | vs inflate-only |")
print("|---|---|---|---|---|")
for k in ("parcelkit", "unzip", "bsdtar", "inflate-only", "inflate-only-2k"):
    m = med[k]
    print(f"| {k} | {m:.3f} | {m/med['unzip']:.2f} | {m/med['bsdtar']:.2f} | {m/med['inflate-only']:.2f} |")
PY
# System calls, counted once per extractor.
echo
echo "| system calls | total | per file: openat | newfstatat | flock | close | write | read | lseek |"
echo "|---|---|---|---|---|---|---|---|---|"
files=$(unzip -Z1 bundle.zip | grep -vc '/$')
for name in parcelkit bsdtar; do
  rm -rf out && mkdir out
  if [ "$name" = parcelkit ]; then
    strace -f -c -o strace.txt "$pk" --quiet extract bundle.zip out
  else
    strace -f -c -o strace.txt bsdtar -xf bundle.zip -C out
  fi
  python3 - "$name" "$files" <<'PY'
import sys
name, files = sys.argv[1], int(sys.argv[2])
calls = {}
for line in open("strace.txt"):
    f = line.split()
    if len(f) >= 5 and f[0][0].isdigit() and f[3].isdigit() and f[-1] != "total":
        calls[f[-1]] = int(f[3])
total = sum(calls.values())
per = " | ".join(f"{calls.get(c, 0) / files:.1f}" for c in ("openat", "newfstatat", "flock", "close", "write", "read", "lseek"))
print(f"| {name} | {total} | {per} |")
PY
done
rm -rf out strace.txt
