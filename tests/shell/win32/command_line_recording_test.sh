#!/bin/sh
# Brannock.exe started with recordings on its command line, as Explorer's
# "Open with" starts it: the first name counts, if it ends in "wav", as in
# a drop. A run that starts shows in the working folder: every run first
# removes what an earlier one left there.
#
#   command_line_recording_test.sh WINE BRANNOCK.EXE
#
# Brannock runs alone in a folder of its own, so that no program of the
# chain is found and the run ends at once. Needs DISPLAY and WINEPREFIX.
set -u

wine=$1
folder=$(mktemp -d)
mkdir "$folder/program" "$folder/work"
cp "$2" "$folder/program/"
cd "$folder/work"
: > chosen.wav
: > notes.txt
brannock=

fail() {
  echo "command_line_recording_test.sh: $1" >&2
  [ -n "$brannock" ] && kill "$brannock"
  rm -rf "$folder"
  exit 1
}

# Starts Brannock.exe with the arguments; "ran" once its run has removed
# beacon.txt, "no run" when the window shows and beacon.txt stays.
outcome() {
  : > beacon.txt
  "$wine" "$folder/program/Brannock.exe" "$@" &
  brannock=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^ Tarnwick$' >/dev/null || fail "no window"
  tries=0
  while [ -e beacon.txt ] && [ "$tries" -lt 40 ]; do
    tries=$((tries + 1))
    sleep 0.05
  done
  if [ -e beacon.txt ]; then echo "no run"; else echo "ran"; fi
  kill "$brannock"
  wait "$brannock" 2>/dev/null
  brannock=
}

[ "$(outcome chosen.wav notes.txt)" = ran ] || fail "chosen.wav on the command line started no run"
[ "$(outcome notes.txt chosen.wav)" = "no run" ] || fail "a first name not ending in wav started a run"
echo "the first name on the command line counts, as in a drop"
rm -rf "$folder"
