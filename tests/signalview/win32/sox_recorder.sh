#!/bin/sh
# Stands in for SoX on PATH while the Linux SignalView runs, and keeps what
# the real SoX does for each command line, for sox_replay.exe to give the
# Windows SignalView under Wine:
#   REPLIES/<n>.args     the arguments, one a line
#   REPLIES/<n>.out      its standard output, REPLIES/<n>.err its error
#   REPLIES/<n>.status   its exit status
# SOX_REAL is the real SoX, SOX_REPLIES the folder REPLIES.
run=$(mktemp "$SOX_REPLIES/XXXXXXXX")
printf '%s\n' "$@" > "$run.args"
"$SOX_REAL" "$@" > "$run.out" 2> "$run.err"
status=$?
echo "$status" > "$run.status"
rm -f "$run"
cat "$run.out"
cat "$run.err" >&2
exit "$status"
