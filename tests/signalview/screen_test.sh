#!/bin/sh
# SignalView's window in a real X server, at its default size: opens a clean,
# a noisy, an off-tune and (with "hour") a one-hour recording of five bursts
# amid hiss, takes a screenshot of each and checks its regions: the verdict
# band on top with its text, the overview's marks with their contrast against
# the white they sit on, the detail view's lanes, the eye diagram, the frame
# list and the figures.
#
#   screen_test.sh BIN_FOLDER [hour] [SAVE_FOLDER]
#
# Run it through with_xvfb.sh, which gives it a display of its own. With
# SAVE_FOLDER, the screenshots are kept there as NAME.png.
set -eu

bin=$1
hour=${2:-}
save=${3:-}
folder=$(mktemp -d)
viewer=0
trap '[ "$viewer" -eq 0 ] || kill "$viewer" 2>/dev/null; rm -rf "$folder"' EXIT
# The window's remembered size and recent files stay in the folder.
XDG_CONFIG_HOME=$folder/config
export XDG_CONFIG_HOME

frame="7E AA 92 01 23 45 67 89 AB 7E"
tones() {
  name=$1
  shift
  "$bin/tonegen" --format wav --rate 44100 --repeat 20 --gap-bits 16 --bytes "$frame" "$@" \
    -o "$folder/$name.wav"
}
tones clean
tones noisy --snr 9 --seed 3
tones offtune --one-hz 1450 --zero-hz 2050
if [ "$hour" = hour ]; then
  # Five bursts, each amid 12 minutes of hiss, at 8000 a second to stay small.
  for k in 1 2 3 4 5; do
    "$bin/tonegen" --format wav --rate 8000 --repeat 20 --gap-bits 16 --bytes "$frame" \
      --lead 400 --trail 319 --snr 25 --seed "$k" -o "$folder/part$k.wav"
  done
  sox "$folder/part1.wav" "$folder/part2.wav" "$folder/part3.wav" "$folder/part4.wav" \
    "$folder/part5.wav" "$folder/hour.wav"
  rm "$folder"/part*.wav
fi

fail() {
  echo "screen_test.sh: $name: $*" >&2
  exit 1
}

# The number of colours in a part of the window, given relative to it.
colours() {
  convert "$folder/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -format %k info:
}
# How many pixels of a colour the part holds.
pixels() {
  convert "$folder/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage \
    -fill black +opaque "$5" -fill white -opaque "$5" -format '%[fx:round(mean*w*h)]' info:
}
# The contrast of two colours (#RRGGBB) as the web's accessibility rules
# measure it, from 1 to 21.
contrast() {
  echo "$1 $2" | tr -d '#' | awk '
    function channel(v) { v = v / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    function hex(h, i) { return index("0123456789ABCDEF", toupper(substr(h, i, 1))) - 1 }
    function byte(h, i) { return hex(h, i) * 16 + hex(h, i + 1) }
    function lum(h) { return 0.2126 * channel(byte(h, 1)) + 0.7152 * channel(byte(h, 3)) + 0.0722 * channel(byte(h, 5)) }
    { a = lum($1); b = lum($2); if (a < b) { t = a; a = b; b = t } printf "%.2f\n", (a + 0.05) / (b + 0.05) }'
}
# A mark's colour present in a part, and 4.5:1 or more against the white
# beside it.
mark() {
  [ "$(pixels "$1" "$2" "$3" "$4" "$5")" -gt "$6" ] || fail "no $7 ($5)"
  [ "$(pixels "$1" "$2" "$3" "$4" '#FFFFFF')" -gt 100 ] || fail "no white beside the $7"
  ratio=$(contrast "$5" '#FFFFFF')
  echo "$name: $7 $5 on white: $ratio:1"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$7 at $ratio:1"
}

look() {
  name=$1
  "$bin/SignalView" "$folder/$name.wav" 2>"$folder/log" &
  viewer=$!
  window=$(timeout 200 xdotool search --sync --name "SignalView - $name.wav" | head -n 1)
  sleep 1  # let it paint
  import -window root "$folder/screen.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  kill "$viewer"
  wait "$viewer" 2>/dev/null || true
  viewer=0
  [ "$WIDTH" -ge 1150 ] && [ "$HEIGHT" -ge 800 ] || fail "window of ${WIDTH}x$HEIGHT"
  if [ -n "$save" ]; then
    convert "$folder/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$save/$name.png"
  fi
}

# The verdict band under the menu: its ground (pale orange with hints,
# pale green without), with dark text in it.
verdict() {
  [ "$(pixels 0 20 "$WIDTH" 40 "$1")" -gt 5000 ] || fail "no verdict band of $1"
  [ "$(pixels 0 20 "$WIDTH" 40 '#202020')" -gt 100 ] || fail "verdict band without text"
}
# The views at their places: the overview's envelope, the detail's lanes,
# the eye's dark plot, the frame list and the figures at the bottom.
views() {
  # (the detail's stretch may tint all of it)
  [ "$(colours 120 50 1000 60)" -gt 3 ] || fail "overview without its envelope"
  [ "$(colours 120 100 1000 80)" -gt 10 ] || fail "overview without its waterfall"
  [ "$(colours 120 200 800 450)" -gt 20 ] || fail "detail view nearly empty"
  [ "$(pixels 120 200 800 450 '#D07000')" -gt 100 ] || fail "detail view without decisions"
  [ "$(pixels 960 250 230 400 '#101420')" -gt 5000 ] || fail "no eye diagram"
  [ "$(colours 960 250 230 400)" -gt 10 ] || fail "eye diagram without traces"
  [ "$(colours 620 $((HEIGHT - 170)) 500 110)" -gt 2 ] || fail "figures empty"
}

look clean
verdict '#E8F5EA'
views
mark 110 50 1090 140 '#007A29' 10 "frame ticks"
[ "$(pixels 120 200 800 480 '#DDEEFF')" -gt 100 ] || fail "detail view without bytes"
[ "$(colours 10 $((HEIGHT - 170)) 500 110)" -gt 2 ] || fail "frame list empty"

look noisy
verdict '#FFF1E0'
views
mark 110 50 1090 140 '#A04000' 50 "hint mark"

look offtune
verdict '#FFF1E0'
views
mark 110 50 1090 140 '#CC2222' 50 "lost burst"

if [ "$hour" = hour ]; then
  look hour
  verdict '#E8F5EA'
  views
  mark 110 50 1090 140 '#007A29' 5 "frame ticks"
fi
