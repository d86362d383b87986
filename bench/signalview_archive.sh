#!/bin/sh
# An archive through SignalView --json: COUNT ten-minute recordings (100
# unless given) one after another, one process each as a script would run
# them, against one SignalView given them all, which takes them on every
# core:
#
#   bench/signalview_archive.sh build/bin [COUNT]
#
# The recordings are names of one file (hard links): both ways read the
# same bytes, from the page cache after the first. Each recording's
# converted samples go into a temporary file in $TMPDIR (115 MB): on a disk,
# writing 15 of them at once bounds the speed-up; TMPDIR=/dev/shm keeps
# them in memory.
set -eu

bin=$(cd "$1" && pwd)
count=${2:-100}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

"$bin/tonegen" --format wav --rate 44100 --repeat 500 --gap-bits 40 --snr 20 --trail 3 \
  --bytes "7E AA 92 01 23 45 67 89 AB CD EF 7E" -o minute.wav
sox minute.wav ten.wav repeat 9
rm minute.wav
k=0
while [ "$k" -lt "$count" ]; do
  ln ten.wav "recording$k.wav"
  k=$((k + 1))
done
"$bin/SignalView" --json ten.wav >/dev/null  # into the page cache

start=$(date +%s.%N)
for recording in recording*.wav; do "$bin/SignalView" --json "$recording"; done >one_by_one.jsonl
middle=$(date +%s.%N)
"$bin/SignalView" --json recording*.wav >all.jsonl
end=$(date +%s.%N)

echo "$count ten-minute recordings on $(nproc) cores:"
awk -v a="$start" -v b="$middle" -v c="$end" 'BEGIN {
  printf "  one after another: %.1f s\n  at once:           %.1f s\n  speed-up:          %.1f x\n",
         b - a, c - b, (b - a) / (c - b) }'
# The same reports, each with its name put first.
[ "$(wc -l <all.jsonl)" -eq "$count" ] && [ "$(wc -l <one_by_one.jsonl)" -eq "$count" ]
