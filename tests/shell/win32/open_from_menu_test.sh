#!/bin/sh
# File, Open on Brannock.exe as a person at the X server chooses it: the
# menu by keyboard, a recording typed into Wine's own Open dialog. The run
# starts, which shows in the working folder: every run first removes what
# an earlier one left there.
#
#   open_from_menu_test.sh WINE BRANNOCK.EXE
#
# Brannock runs alone in a folder of its own, so that no program of the
# chain is found and the run ends at once. Needs DISPLAY and WINEPREFIX.
set -u

wine=$1
folder=$(mktemp -d)
mkdir "$folder/program" "$folder/work"
cp "$2" "$folder/program/"
: > "$folder/work/beacon.txt"
: > "$folder/work/chosen.wav"
cd "$folder/work"
"$wine" "$folder/program/Brannock.exe" &
brannock=$!

fail() {
  echo "open_from_menu_test.sh: $1" >&2
  kill "$brannock"
  rm -rf "$folder"
  exit 1
}

visible() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1
}

window=$(visible '^ Tarnwick$')
[ -n "$window" ] || fail "no window"
# Keys go to the window under the pointer.
xdotool mousemove --window "$window" 300 100
xdotool key alt Down Return
dialog=$(visible '^Open$')
[ -n "$dialog" ] || fail "no Open dialog"
xdotool mousemove --window "$dialog" 100 100
xdotool key End shift+Home Delete
xdotool type "$("$wine" winepath -w "$folder/work/chosen.wav" 2>/dev/null)"
xdotool key Return

tries=0
while [ -e beacon.txt ]; do
  tries=$((tries + 1))
  [ "$tries" -le 600 ] || fail "no run started"
  sleep 0.05
done
echo "File, Open started a run"
kill "$brannock"
wait "$brannock" 2>/dev/null
rm -rf "$folder"
