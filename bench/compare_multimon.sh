#!/usr/bin/env bash
# Times the whole Demodulator on ten minutes of generated 48 kHz beacon
# audio, three recordings: clean, noisy, and dense (long frames back to
# back). For each it prints the median times and the ratios
#   - to multimon-ng on the same audio,
#   - to io_only, a program that does only the Demodulator's I/O (the same
#     reads, progress lines, console pieces and one-byte writes, no signal
#     processing): the floor of what the Demodulator can take,
#   - with the console in a pseudo-terminal (bench/pty_run.py), as when run
#     by hand in a terminal window, to its own time with the console to
#     /dev/null, and to io_only in the same pseudo-terminal.
# Runs alternate between the programs. Builds the programs it times; not
# part of ctest.
#
# Usage: bench/compare_multimon.sh [BUILD_FOLDER]      (default build)
# Environment: RUNS       timed runs of each program per recording (default 9)
#              NOISY_SNR  SNR of the noisy recording in dB (default 11.3, where
#                         about half of the frames still decode)
set -euo pipefail
export LC_ALL=C  # a decimal point in EPOCHREALTIME and awk

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
bin=$build/bin
runs=${RUNS:-9}
noisy_snr=${NOISY_SNR:-11.3}

for program in sox multimon-ng /usr/bin/python3; do
  command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done
(( runs >= 5 )) || { echo "RUNS must be at least 5" >&2; exit 1; }
cmake --build "$build" --target Demodulator tonegen io_only >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The frame of each recording and how often it is sent: 3000 short frames
# with 168 idle 1 bits between them (one every 0.2 s), or 2500 frames of 34
# bytes with 16 idle bits between them; ten minutes either way.
short_frame="7E AA 92 01 02 03 40 80 7E"
long_frame="7E AA 92 $(for b in $(seq 1 30); do printf '%02X ' "$b"; done)7E"
declare -A frame=([clean]=$short_frame [noisy]=$short_frame [dense]=$long_frame)
declare -A frames=([clean]=3000 [noisy]=3000 [dense]=2500)
declare -A gap_bits=([clean]=168 [noisy]=168 [dense]=16)
declare -A extra=([clean]="" [noisy]="--snr $noisy_snr --seed 1" [dense]="")

# Frames in a raw beacon data file that came out exactly as sent: the file
# as one line of " xx" per byte, searched for the frame's bytes.
count_frames() {
  local pattern
  pattern=" $(tr 'A-F' 'a-f' <<<"$2" | sed 's/ *$//')"
  od -An -v -tx1 -w1 "$1" | tr -d '\n' | { grep -o -- "$pattern" || true; } | wc -l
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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

demodulator() { "$bin/Demodulator" "$work/$1.raw" "$work/$1.bin" </dev/null >/dev/null; }
io_only() { "$bin/io_only" "$work/$1.raw" "$work/$1.io.bin" "$(stat -c %s "$work/$1.bin")" \
  </dev/null >/dev/null; }
multimon() { multimon-ng -q -a AFSK1200 -t raw "$work/$1.22050.raw" >/dev/null; }
# The pty runner measures from its child's start to its end.
demodulator_pty() { "$here/pty_run.py" "$bin/Demodulator" "$work/$1.raw" "$work/$1.bin"; }
io_only_pty() { "$here/pty_run.py" "$bin/io_only" "$work/$1.raw" "$work/$1.io.bin" \
  "$(stat -c %s "$work/$1.bin")"; }

echo "ten minutes of 48 kHz audio each; median of $runs alternating runs; seconds"
printf '%-11s %-12s %7s %7s %7s %6s %6s | %7s %7s %6s %6s\n' recording "frames" \
  Demod io_only multim "/mult" "/io" "pty" "io pty" "/null" "/io"

for name in clean noisy dense; do
  # shellcheck disable=SC2086
  "$bin/tonegen" --bytes "${frame[$name]}" --repeat "${frames[$name]}" \
    --gap-bits "${gap_bits[$name]}" --lead 0.1 --trail 0.1 ${extra[$name]} -o "$work/$name.raw"
  sox -t raw -r 48000 -e signed-integer -b 32 -c 1 -L "$work/$name.raw" \
    -t raw -r 22050 -e signed-integer -b 16 -c 1 "$work/$name.22050.raw"
  # One untimed run each fills the page cache and gives the decoded frames.
  demodulator "$name"
  io_only "$name"
  multimon "$name"
  decoded=$(count_frames "$work/$name.bin" "${frame[$name]}")
  for kind in demodulator io_only multimon demodulator_pty io_only_pty; do
    : >"$work/$kind.times"
  done
  for (( run = 0; run < runs; ++run )); do
    for kind in demodulator io_only multimon; do
      seconds "$kind" "$name" >>"$work/$kind.times"
    done
    demodulator_pty "$name" >>"$work/demodulator_pty.times"
    io_only_pty "$name" >>"$work/io_only_pty.times"
  done
  declare -A m=()
  for kind in demodulator io_only multimon demodulator_pty io_only_pty; do
    m[$kind]=$(median <"$work/$kind.times")
  done
  label=$name
  [[ $name == noisy ]] && label="noisy $noisy_snr"
  printf '%-11s %-12s %7.3f %7.3f %7.3f %6s %6s | %7.3f %7.3f %6s %6s\n' \
    "$label" "$decoded/${frames[$name]}" "${m[demodulator]}" "${m[io_only]}" "${m[multimon]}" \
    "$(ratio "${m[demodulator]}" "${m[multimon]}")" "$(ratio "${m[demodulator]}" "${m[io_only]}")" \
    "${m[demodulator_pty]}" "${m[io_only_pty]}" \
    "$(ratio "${m[demodulator_pty]}" "${m[demodulator]}")" \
    "$(ratio "${m[demodulator_pty]}" "${m[io_only_pty]}")"
done
echo "/mult: Demodulator / multimon-ng; /io: Demodulator / io_only;"
echo "pty /null: Demodulator in a pseudo-terminal / Demodulator to /dev/null"
