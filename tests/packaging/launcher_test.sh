#!/bin/sh
# The desktop launcher where it cannot make Brannock's folder (no HOME and
# no XDG_DATA_HOME; a XDG_DATA_HOME where no folder can be made): it exits
# 1, and with no terminal on standard error the reason shows in a window of
# xmessage too (a stand-in here, which notes what it was to show).
#   launcher_test.sh LAUNCHER
set -eu
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/programs"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/shown"\n' "$work" >"$work/programs/xmessage"
chmod +x "$work/programs/xmessage"
check() {
  expected=$1
  shift
  rm -f "$work/shown"
  status=0
  env "$@" LC_ALL=C PATH="$work/programs:$PATH" sh "$launcher" 2>"$work/errors" || status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: $*: exit $status"; exit 1; }
  [ "$(cat "$work/errors")" = "$expected" ] ||
    { echo "FAIL: $*: said $(cat "$work/errors")"; exit 1; }
  [ "$(cat "$work/shown" 2>/dev/null)" = "-center $expected" ] ||
    { echo "FAIL: $*: showed $(cat "$work/shown" 2>/dev/null)"; exit 1; }
}
check "Brannock: neither XDG_DATA_HOME nor HOME names a folder for the working files" \
  -u HOME -u XDG_DATA_HOME
check "Brannock: cannot make /proc/none/brannock: mkdir: cannot create directory '/proc/none': No such file or directory" \
  XDG_DATA_HOME=/proc/none
echo "each failure said why, in a window too"
