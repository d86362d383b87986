#!/usr/bin/env bash
# Times the whole Demodulator against multimon-ng on the same ten minutes of
# generated 48 kHz beacon audio, once clean and once noisy, and prints the
# ratio of the two times (Demodulator / multimon-ng) for each recording.
# Measurement only: builds nothing and is not part of ctest.
#
# Usage: bench/compare_multimon.sh [BIN_FOLDER]      (default build/bin)
# Environment: RUNS       timed runs of each program per recording (default 7)
#              NOISY_SNR  SNR of the noisy recording in dB (default 11.3, where
#                         about half of the frames still decode)
set -euo pipefail
export LC_ALL=C  # a decimal point in EPOCHREALTIME and awk

bin=${1:-build/bin}
runs=${RUNS:-7}
noisy_snr=${NOISY_SNR:-11.3}

frame="7E AA 92 01 02 03 40 80 7E"
frames=3000
# 72 frame bits and 168 idle 1 bits: one frame every 0.2 s, ten minutes in all.
gap_bits=168

for program in "$bin/tonegen" "$bin/Demodulator"; do
  [[ -x $program ]] || { echo "$program not found: build the project first" >&2; exit 1; }
done
for program in sox multimon-ng; do
  command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done
(( runs >= 5 )) || { echo "RUNS must be at least 5" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames in a raw beacon data file that came out exactly as sent: the file
# as one line of " xx" per byte, searched for the frame's bytes.
frame_pattern=" $(tr 'A-F' 'a-f' <<<"$frame")"
count_frames() {
  od -An -v -tx1 -w1 "$1" | tr -d '\n' | { grep -o -- "$frame_pattern" || true; } | wc -l
}

# Wall-clock seconds of one run of a command.
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

median() {
  sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

run_demodulator() { "$bin/Demodulator" "$work/$1.raw" "$work/$1.bin" </dev/null >/dev/null; }
run_multimon() { multimon-ng -q -a AFSK1200 -t raw "$work/$1.22050.raw" >/dev/null; }

generate() {
  local name=$1
  shift
  "$bin/tonegen" --bytes "$frame" --repeat "$frames" --gap-bits "$gap_bits" \
    --lead 0.1 --trail 0.1 "$@" -o "$work/$name.raw"
  sox -t raw -r 48000 -e signed-integer -b 32 -c 1 -L "$work/$name.raw" \
    -t raw -r 22050 -e signed-integer -b 16 -c 1 "$work/$name.22050.raw"
}

generate clean
generate noisy --snr "$noisy_snr" --seed 1
bytes=$(stat -c %s "$work/clean.raw")
duration=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 4 / 48000 }')
echo "$frames frames in $duration s of 48 kHz audio; median of $runs runs each"
printf '%-16s %-18s %15s %15s %7s\n' \
  recording "frames decoded" "Demodulator s" "multimon-ng s" ratio

for name in clean noisy; do
  # One untimed run each fills the page cache and gives the decoded frames.
  run_demodulator "$name"
  run_multimon "$name"
  decoded=$(count_frames "$work/$name.bin")
  : >"$work/demodulator.times"
  : >"$work/multimon.times"
  for (( run = 0; run < runs; ++run )); do
    seconds run_demodulator "$name" >>"$work/demodulator.times"
    seconds run_multimon "$name" >>"$work/multimon.times"
  done
  demodulator=$(median <"$work/demodulator.times")
  multimon=$(median <"$work/multimon.times")
  label=$name
  [[ $name == noisy ]] && label="noisy $noisy_snr dB"
  ratio=$(awk -v d="$demodulator" -v m="$multimon" 'BEGIN { print d / m }')
  printf '%-16s %-18s %15.3f %15.3f %7.2f\n' \
    "$label" "$decoded of $frames" "$demodulator" "$multimon" "$ratio"
done
