#!/bin/sh
# Runs a test that needs Wine, or says why Wine cannot run here and exits
# 77, which the tests take as skipped (wine.cmake):
#
#   with_wine.sh WINE REFUSAL COMMAND [ARGUMENT...]
#   with_wine.sh WINE REFUSAL --make-prefix
#
# WINE is the wine program. --make-prefix makes the prefix WINEPREFIX with
# wineboot; where it cannot, the reason goes into the file REFUSAL, and
# every test run after it skips with that reason. So no switch turns the
# tests off: each finds out here, on the system that runs it.
set -u
wine=$1
refusal=$2
shift 2

if ! command -v "$wine" >/dev/null 2>&1; then
  echo "skipped: Wine cannot run here: no program $wine"
  exit 77
fi

if [ "${1:-}" = --make-prefix ]; then
  rm -f "$refusal"
  log=$(mktemp)
  "$wine" wineboot.exe --init >"$log" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    {
      echo "Wine cannot run here: wineboot --init ended with $status:"
      tail -n 5 "$log"
    } >"$refusal"
    rm -f "$log"
    echo "skipped: $(cat "$refusal")"
    exit 77
  fi
  rm -f "$log"
  exit 0
fi

if [ -s "$refusal" ]; then
  echo "skipped: $(cat "$refusal")"
  exit 77
fi
exec "$@"
