#!/usr/bin/env bash
# Zipping benchmark: the extraction benchmark's corpus (about 200 MB, built
# here when missing) zipped file by file under bare names by
# VNTZipper::addFilesToZip (through parcelkit_zip_files, and through
# parcelkit-tool zip with -j 1 and -j 2 zipping threads), Info-ZIP `zip -q -6 -j`
# and libarchive's `bsdtar --format zip` (paths cut to the bare name), all over
# the same list of files. Checks that every archive holds the same data, then
# times them in turn and prints medians of wall and CPU time, ratios and
# archive sizes as a Markdown table, every archive tested by `unzip -t`,
# ParcelKit's entry data against zlib -6 of the same entries (deflate_size.py), the
# peak memory (maximum resident set) of one run of each, and the load average
# of the machine before and after the rounds. CORPUS "text" zips a corpus of
# text only instead (the same layout; nothing in it should be stored).
# usage: parcelkit/bench/zip_benchmark.sh [RUNS] [mixed|text]   (default 5 mixed)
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
cmake --build "$build" -j2 --target parcelkit_zip_files parcelkit-tool >/dev/null
mkdir -p "$work"
if [ ! -d "$work/corpus" ]; then
  echo "building the corpus..." >&2
  python3 parcelkit/bench/make_corpus.py $([ "$corpus_kind" = text ] && echo --text) "$work/corpus"
fi
pk=$PWD/$build/parcelkit/parcelkit_zip_files
# parcelkit-tool zips the same list by bare name, on the calling thread (-j 1)
# and with two zipping workers (-j 2).
tool=$PWD/$build/parcelkit/parcelkit-tool
cd "$work"
(cd corpus && find . -type f | LC_ALL=C sort | sed 's|^\./||') > zip-files.lst
du -sb corpus >&2
# Each tool's archive must hold the same names and bytes before it is timed.
rm -rf zip-out && mkdir zip-out
(cd corpus && "$pk" ../zip-out/parcelkit.zip ../zip-files.lst \
  && "$tool" --quiet -j 1 zip ../zip-out/tool-j1.zip $(cat ../zip-files.lst) \
  && "$tool" --quiet -j 2 zip ../zip-out/tool-j2.zip $(cat ../zip-files.lst) \
  && zip -q -6 -j ../zip-out/zip.zip -@ < ../zip-files.lst \
  && bsdtar --format zip -s '|.*/||' -cf ../zip-out/bsdtar.zip -T ../zip-files.lst)
cmp zip-out/tool-j1.zip zip-out/tool-j2.zip && echo "parcelkit-tool -j 1 and -j 2 write the same archive" >&2
python3 - zip-out/parcelkit.zip zip-out/tool-j1.zip zip-out/tool-j2.zip zip-out/zip.zip zip-out/bsdtar.zip <<'PY'
import sys, zipfile
def content(path):
    with zipfile.ZipFile(path) as z:
        return sorted((i.filename, i.CRC, i.file_size) for i in z.infolist())
first = content(sys.argv[1])
for other in sys.argv[2:]:
    assert content(other) == first, other
print(f"{len(first)} entries agree", file=sys.stderr)
PY
for z in zip-out/*.zip; do unzip -tq "$z" >/dev/null || { echo "unzip -t failed on $z" >&2; exit 1; }; done
echo "every archive passes unzip -t" >&2
# ParcelKit's entry data against zlib -6 of the same entries (nothing stored).
echo "parcelkit: $(python3 "$bench/deflate_size.py" zip-out/parcelkit.zip)"
rm zip-out/tool-j2.zip
sizes=$(stat -c '%n %s' zip-out/*.zip)
# Peak memory of one run of each.
peaks=$(cd corpus && for name in parcelkit tool-j1 tool-j2 zip bsdtar; do
  rm -f ../zip-out/peak.zip
  case $name in
    parcelkit) /usr/bin/time -f "$name %M" -o ../zip-out/t "$pk" ../zip-out/peak.zip ../zip-files.lst ;;
    tool-j1) /usr/bin/time -f "$name %M" -o ../zip-out/t "$tool" --quiet -j 1 zip ../zip-out/peak.zip $(cat ../zip-files.lst) ;;
    tool-j2) /usr/bin/time -f "$name %M" -o ../zip-out/t "$tool" --quiet -j 2 zip ../zip-out/peak.zip $(cat ../zip-files.lst) ;;
    zip) /usr/bin/time -f "$name %M" -o ../zip-out/t zip -q -6 -j ../zip-out/peak.zip -@ < ../zip-files.lst ;;
    bsdtar) /usr/bin/time -f "$name %M" -o ../zip-out/t bsdtar --format zip -s '|.*/||' -cf ../zip-out/peak.zip -T ../zip-files.lst ;;
  esac
  cat ../zip-out/t
done)
rm -rf zip-out
echo "load before the rounds: $(uptime)"
# The three run in turn, round after round, so that the load of a shared
# machine falls on all of them alike; wall and CPU (user + system) time of
# each run are kept, and the medians reported.
cd corpus
PYTHONPATH="$bench" RUNS="$runs" PK="$pk" TOOL="$tool" SIZES="$sizes" PEAKS="$peaks" python3 - <<'PY'
import os, statistics
from interleaved_rounds import interleaved_rounds
commands = {
    "parcelkit": [os.environ["PK"], "../zip-bench.zip", "../zip-files.lst"],
    "tool-j1": ["sh", "-c", 'exec "$0" --quiet -j 1 zip ../zip-bench.zip $(cat ../zip-files.lst)', os.environ["TOOL"]],
    "tool-j2": ["sh", "-c", 'exec "$0" --quiet -j 2 zip ../zip-bench.zip $(cat ../zip-files.lst)', os.environ["TOOL"]],
    "zip": ["sh", "-c", "zip -q -6 -j ../zip-bench.zip -@ < ../zip-files.lst"],
    "bsdtar": ["bsdtar", "--format", "zip", "-s", "|.*/||", "-cf", "../zip-bench.zip", "-T", "../zip-files.lst"],
}
wall, cpu = interleaved_rounds(commands, int(os.environ["RUNS"]), lambda: os.path.exists("../zip-bench.zip") and os.remove("../zip-bench.zip"))
os.remove("../zip-bench.zip")
mw = {k: statistics.median(v) for k, v in wall.items()}
mc = {k: statistics.median(v) for k, v in cpu.items()}
size = {os.path.basename(n)[:-4]: int(s) for n, s in (l.split() for l in os.environ["SIZES"].splitlines())}
size["tool-j2"] = size["tool-j1"]  # the same archive, compared byte for byte above
label = {"tool-j1": "parcelkit-tool -j 1", "tool-j2": "parcelkit-tool -j 2"}
peak = {n: int(kb) for n, kb in (l.split() for l in os.environ["PEAKS"].splitlines())}
print("| zipping | wall median (s) | vs zip | vs bsdtar | CPU median (s) | vs zip | vs bsdtar | archive (bytes) | vs bsdtar (zlib -6) | peak memory (MB) |")
print("|---|---|---|---|---|---|---|---|---|---|")
for k in commands:
    print(f"| {label.get(k, k)} | {mw[k]:.3f} | {mw[k]/mw['zip']:.2f} | {mw[k]/mw['bsdtar']:.2f} "
          f"| {mc[k]:.3f} | {mc[k]/mc['zip']:.2f} | {mc[k]/mc['bsdtar']:.2f} | {size[k]:,} "
          f"| {size[k]/size['bsdtar']:.5f} | {peak[k]/1024:.1f} |")
PY
echo "load after the rounds: $(uptime)"
