#!/bin/sh
# Opening a one-hour 44.1 kHz recording in SignalView, against SoX and the
# Demodulator on the same file, with the peak memory of each:
#
#   bench/signalview_open.sh build/bin
#
# The window is timed in an X server of its own, from its start until it
# shows the recording's frames; its peak memory is the kernel's high-water
# mark of the process.
set -eu

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# A minute of frames with idle bits between them, sixty times over.
"$bin/tonegen" --format wav --rate 44100 --repeat 500 --gap-bits 40 --snr 20 --trail 3 \
  --bytes "7E AA 92 01 23 45 67 89 AB CD EF 7E" -o minute.wav
sox minute.wav hour.wav repeat 59
sox --i -d hour.wav

measure() {  # label, command...
  label=$1
  shift
  /usr/bin/time -f "$label: %e s, peak %M KB" "$@"
}

measure "SoX" sox hour.wav -t raw -c1 -r48000 -L -b 32 -e signed-integer temp.wav
measure "Demodulator" sh -c "'$bin/Demodulator' temp.wav raw_beacon_data.bin </dev/null >/dev/null"
rm -f temp.wav raw_beacon_data.bin
measure "SignalView --summary" sh -c "'$bin/SignalView' --summary hour.wav >summary.txt"
sed -n '1,3p;$p' summary.txt

# --summary against SoX's conversion alone (the one SignalView runs),
# taken turn about three times on the same file: the median of each and
# their ratio, which is to stay at 1.2 or below.
seconds() {  # command...: the wall-clock seconds it took
  /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1
}
sox_times=""
summary_times=""
for round in 1 2 3; do
  sox_times="$sox_times $(seconds sox --no-glob hour.wav -t raw -c1 -r48000 -L -S -b 32 -e signed-integer temp.wav)"
  rm -f temp.wav
  summary_times="$summary_times $(seconds "$bin/SignalView" --summary hour.wav)"
done
median() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | sed -n 2p; }
sox_median=$(median $sox_times)
summary_median=$(median $summary_times)
awk -v s="$sox_median" -v v="$summary_median" -v st="$sox_times" -v vt="$summary_times" \
  'BEGIN { printf "Side by side: SoX%s s, --summary%s s; medians %.2f and %.2f s, ratio %.2f\n", st, vt, s, v, v / s }'

cat >window.sh <<'WINDOW'
start=$(date +%s.%N)
"$1/SignalView" hour.wav 2>/dev/null &
viewer=$!
until xdotool search --name "SignalView - hour.wav" >/dev/null 2>&1; do sleep 0.05; done
end=$(date +%s.%N)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$viewer/status")
awk -v s="$start" -v e="$end" -v p="$peak" 'BEGIN { printf "SignalView window: %.2f s until the frames show, peak %d KB\n", e - s, p }'
kill "$viewer"
WINDOW
"$here/../tests/support/with_xvfb.sh" sh window.sh "$bin"
