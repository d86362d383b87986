#!/bin/sh
# --help and --version of the programs as a user runs them: the usage on
# standard output, "NAME VERSION", exit code 0, nothing on standard error,
# and no display needed; an unknown option: "NAME: unknown option: X" and
# the usage on standard error, exit code 2, nothing done. The Demodulator's
# command line takes exactly two files: to it --version is a wrong argument
# count.
#   conventions_test.sh VERSION BIN_FOLDER PROGRAM...
set -u
version=$1
bin=$2
shift 2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# In a folder of its own, where a program that took the wrong option for
# a run would leave its files.
mkdir "$scratch/work"
run() {
  status=0
  (cd "$scratch/work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$@") \
    </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
}
for program in "$@"; do
  run "$program" --help
  [ "$status" -eq 0 ] || fail "$program --help: exit code $status"
  head -n 1 "$scratch/out" | grep -q "^usage: $program " || fail "$program --help: no usage on standard output"
  [ -s "$scratch/err" ] && fail "$program --help writes to standard error: $(cat "$scratch/err")"
  run "$program" --version
  [ "$status" -eq 0 ] || fail "$program --version: exit code $status"
  [ "$(cat "$scratch/out")" = "$program $version" ] || fail "$program --version: \"$(cat "$scratch/out")\""
  [ -s "$scratch/err" ] && fail "$program --version writes to standard error: $(cat "$scratch/err")"
  run "$program" --bogus
  [ "$status" -eq 2 ] || fail "$program --bogus: exit code $status"
  [ "$(head -n 1 "$scratch/err")" = "$program: unknown option: --bogus" ] ||
    fail "$program --bogus: \"$(head -n 1 "$scratch/err")\""
  sed -n 2p "$scratch/err" | grep -q "^usage: $program " || fail "$program --bogus: no usage after the message"
  [ -s "$scratch/out" ] && fail "$program --bogus writes to standard output: $(cat "$scratch/out")"
  [ -z "$(ls -A "$scratch/work")" ] || fail "$program --bogus left $(ls -A "$scratch/work")"
done
run Demodulator --version
[ "$status" -eq 255 ] || fail "Demodulator --version: exit code $status, not that of a wrong argument count"
[ "$failures" -eq 0 ] && echo "every program follows the convention"
[ "$failures" -eq 0 ]
