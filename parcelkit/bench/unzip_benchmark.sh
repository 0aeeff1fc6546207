#!/usr/bin/env bash
# Extraction benchmark: one archive of about 200 MB (built here) extracted into a
# fresh folder by VNTUnzipper::unzip (through parcelkit-tool, on the calling
# thread alone with -j 1 and with two extraction workers with -j 2), Info-ZIP
# `unzip -q -o`, libarchive's `bsdtar -xf`, and inflated without writing (the
# ceiling, with 64 KiB reads as extraction makes them). The extractors run in
# turn, round after round, so that the load of a shared machine falls on all
# alike; prints medians of wall and CPU time and ratios as a Markdown table,
# then the system calls each extractor makes (strace -f -c), the peak memory
# (maximum resident set) of one run of each, and the load average of the
# machine before and after the rounds. CORPUS "text" extracts an archive of a
# text-only corpus instead (the same layout).
# usage: parcelkit/bench/unzip_benchmark.sh [RUNS] [mixed|text]   (default 5 mixed)
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=$PWD/parcelkit/bench
runs=${1:-5}
corpus_kind=${2:-mixed}
build=build/release
work=$PWD/build/bench-parcelkit
[ "$corpus_kind" = text ] && work=$work/text
# Benchmarks on: the release tree may have been configured without them.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target parcelkit-tool parcelkit_inflate_ceiling >/dev/null
mkdir -p "$work"
if [ ! -f "$work/bundle.zip" ]; then
  echo "building the corpus and its archive..." >&2
  rm -rf "$work/corpus"
  python3 parcelkit/bench/make_corpus.py $([ "$corpus_kind" = text ] && echo --text) "$work/corpus"
  (cd "$work/corpus" && zip -q -r -X "$work/bundle.zip" .)
fi
ls -l "$work/bundle.zip" >&2
pk=$PWD/$build/parcelkit/parcelkit-tool
ceiling=$PWD/$build/parcelkit/parcelkit_inflate_ceiling
cd "$work"
# Every extraction must give the same tree as Info-ZIP before it is timed.
rm -rf ref out && unzip -q -o bundle.zip -d ref
for j in 1 2; do "$pk" --quiet -j $j extract bundle.zip out && diff -r ref out && rm -rf out; done
mkdir out && bsdtar -xf bundle.zip -C out && diff -r ref out
echo "parcelkit -j 1, -j 2 and bsdtar give Info-ZIP's tree" >&2
rm -rf ref out
echo "load before the rounds: $(uptime)"
PYTHONPATH="$bench" RUNS="$runs" PK="$pk" CEILING="$ceiling" python3 - <<'PY'
import os, shutil, statistics
from interleaved_rounds import interleaved_rounds
pk, ceiling = os.environ["PK"], os.environ["CEILING"]
commands = {
    "parcelkit -j 1": [pk, "--quiet", "-j", "1", "extract", "bundle.zip", "out"],
    "parcelkit -j 2": [pk, "--quiet", "-j", "2", "extract", "bundle.zip", "out"],
    "unzip": ["unzip", "-q", "-o", "bundle.zip", "-d", "out"],
    "bsdtar": ["sh", "-c", "mkdir -p out && exec bsdtar -xf bundle.zip -C out"],
    "inflate-only": ["sh", "-c", f"exec {ceiling} bundle.zip > /dev/null"],
}
wall, cpu = interleaved_rounds(commands, int(os.environ["RUNS"]), lambda: shutil.rmtree("out", ignore_errors=True))
shutil.rmtree("out", ignore_errors=True)
mw = {k: statistics.median(v) for k, v in wall.items()}
mc = {k: statistics.median(v) for k, v in cpu.items()}
print("| extraction | wall median (s) | fastest (s) | vs unzip | vs bsdtar | CPU median (s) | vs unzip | vs bsdtar |")
print("|---|---|---|---|---|---|---|---|")
for k in commands:
    print(f"| {k} | {mw[k]:.3f} | {min(wall[k]):.3f} | {mw[k]/mw['unzip']:.2f} | {mw[k]/mw['bsdtar']:.2f} "
          f"| {mc[k]:.3f} | {mc[k]/mc['unzip']:.2f} | {mc[k]/mc['bsdtar']:.2f} |")
PY
echo "load after the rounds: $(uptime)"
# Peak memory of one run of each.
echo
echo "| peak memory | MB |"
echo "|---|---|"
for name in "parcelkit -j 1" "parcelkit -j 2" unzip bsdtar; do
  rm -rf out && mkdir out
  case $name in
    "parcelkit -j 1") /usr/bin/time -f %M -o peak.txt "$pk" --quiet -j 1 extract bundle.zip out ;;
    "parcelkit -j 2") /usr/bin/time -f %M -o peak.txt "$pk" --quiet -j 2 extract bundle.zip out ;;
    unzip) /usr/bin/time -f %M -o peak.txt unzip -q -o bundle.zip -d out ;;
    bsdtar) /usr/bin/time -f %M -o peak.txt bsdtar -xf bundle.zip -C out ;;
  esac
  echo "| $name | $(awk '{printf "%.1f", $1 / 1024}' peak.txt) |"
done
rm -f peak.txt
# System calls, counted once per extractor.
echo
echo "| system calls | total | per file: openat | newfstatat | flock | close | write | read | lseek |"
echo "|---|---|---|---|---|---|---|---|---|"
files=$(unzip -Z1 bundle.zip | grep -vc '/$')
for name in parcelkit bsdtar; do
  rm -rf out && mkdir out
  if [ "$name" = parcelkit ]; then
    strace -f -c -o strace.txt "$pk" --quiet -j 1 extract bundle.zip out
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
