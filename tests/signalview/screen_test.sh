#!/bin/sh
# SignalView's window in a real X server: opens a generated recording, takes
# a screenshot and checks that its main regions hold what they should.
#
#   screen_test.sh BIN_FOLDER [SAVE_AS.png]
#
# Run it through with_xvfb.sh, which gives it a display of its own.
set -eu

bin=$1
folder=$(mktemp -d)
trap 'kill "$viewer" 2>/dev/null || true; rm -rf "$folder"' EXIT
viewer=0

"$bin/tonegen" --format wav --rate 44100 --repeat 5 --gap-bits 16 \
  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o "$folder/sample.wav"
"$bin/SignalView" "$folder/sample.wav" 2>"$folder/log" &
viewer=$!

window=$(timeout 20 xdotool search --sync --name "SignalView - sample.wav" | head -n 1)
sleep 1  # let it paint
import -window root "$folder/screen.png"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# The number of colours in a part of the window, given relative to it.
colours() {
  convert "$folder/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -format %k info:
}
# How many pixels of a colour the part holds.
pixels() {
  convert "$folder/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage \
    -fill black +opaque "$5" -fill white -opaque "$5" -format '%[fx:round(mean*w*h)]' info:
}

fail() {
  echo "screen_test.sh: $*" >&2
  exit 1
}

[ "$WIDTH" -ge 1000 ] && [ "$HEIGHT" -ge 700 ] || fail "window of ${WIDTH}x$HEIGHT"
# Overview under the menu: the level envelope, the frames' ticks in their
# strip below it and the waterfall under them.
[ "$(pixels 120 30 1000 50 '#1F4EA0')" -gt 1000 ] || fail "overview without its envelope"
[ "$(pixels 120 30 1000 80 '#009933')" -gt 10 ] || fail "overview without frame ticks"
[ "$(colours 120 105 1000 20)" -gt 10 ] || fail "overview without its waterfall"
# Detail view: samples, the spectrogram's colours, levels, decisions; the
# bytes of the first frame.
[ "$(colours 120 150 800 400)" -gt 20 ] || fail "detail view nearly empty"
[ "$(colours 120 275 800 50)" -gt 30 ] || fail "detail view without its spectrogram"
[ "$(pixels 120 150 800 400 '#D07000')" -gt 100 ] || fail "detail view without decisions"
[ "$(pixels 120 150 800 480 '#DDEEFF')" -gt 100 ] || fail "detail view without bytes"
# The eye diagram beside it: its dark plot with the traces in it.
[ "$(pixels 960 200 230 400 '#101420')" -gt 5000 ] || fail "no eye diagram"
[ "$(colours 960 200 230 400)" -gt 10 ] || fail "eye diagram without traces"
# Frame list and diagnostics at the bottom: text.
[ "$(colours 10 $((HEIGHT - 180)) 500 120)" -gt 2 ] || fail "frame list empty"
[ "$(colours 620 $((HEIGHT - 180)) 500 120)" -gt 2 ] || fail "diagnostics empty"

if [ $# -ge 2 ]; then
  convert "$folder/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$2"
fi
