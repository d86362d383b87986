#!/bin/sh
# Runs a command with an X server of its own:
#
#   with_xvfb.sh COMMAND [ARGUMENT...]
#
# XVFB_SCREEN sets the screen's size and depth (1280x1024x24 unless given).
# Xvfb picks a free display and says which; the command runs with DISPLAY
# set to it. Where the server cannot start (the system refuses it), it
# says why and exits 77, which the tests take as skipped
# (display_test.cmake). Afterwards the wineserver of WINEPREFIX, whose programs draw
# on that display, is ended before the server is.
set -u

folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
tries=0
until [ -s "$folder/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "skipped: Xvfb cannot start here:" >&2
    cat "$folder/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$folder"
    exit 77
  fi
  sleep 0.05
done
DISPLAY=:$(cat "$folder/display")
export DISPLAY

"$@"
status=$?

if [ -n "${WINEPREFIX:-}" ] && command -v wineserver >/dev/null 2>&1; then
  wineserver -k 2>/dev/null
  wineserver -w
fi
kill "$server"
wait "$server" 2>/dev/null
rm -rf "$folder"
exit "$status"
