#!/bin/sh
# SignalView --repair on ten-minute recordings: all candidates, wall time
# and peak memory. Swapped tones give the diagnosis' own candidates; a
# stereo recording whose channels cancel adds its channels; noise alone
# shows no tones at all, which adds every blind candidate (shifts, all
# common rates, clock errors) and finds nothing.
#
#   bench/signalview_repair.sh build/bin
set -eu

bin=$(cd "$1" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Ten minutes of frames with idle bits between them.
"$bin/tonegen" --format wav --repeat 7500 --gap-bits 16 --swap \
  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o swapped.wav
"$bin/tonegen" --format wav --repeat 7500 --gap-bits 16 \
  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o left.wav
sox left.wav right.wav vol -1
sox -M left.wav right.wav cancelling.wav
rm left.wav right.wav
sox -n -r 48000 -b 16 noise.wav synth 600 whitenoise vol 0.3
sox --i -d swapped.wav

for recording in swapped.wav cancelling.wav noise.wav; do
  /usr/bin/time -f "$recording: %e s wall, %U s user, peak %M KB" \
    "$bin/SignalView" --repair repaired.wav "$recording" 2>time.txt >table.txt || true
  tail -n 1 time.txt
  echo "  $(($(grep -c '^ ' table.txt) - 2)) candidates; $(grep '^Chosen\|^No candidate' table.txt)"
done
