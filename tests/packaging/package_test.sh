#!/bin/sh
# Makes the Debian package, installs it with dpkg into an empty root, runs
# the installed programs there as a user would, removes the package and
# checks that nothing of it is left.
#   package_test.sh CPACK_CONFIG SCRATCH PROGRAM...
# PROGRAM...: the programs the package must hold. Brannock is driven by the
# driver plugin named in the environment.
set -eu
config=$1
scratch=$2
shift 2
# A program that this build does not have comes as an empty argument.
for program in "$@"; do
  shift
  [ -n "$program" ] && set -- "$@" "$program"
done
fail() {
  echo "FAIL: $*"
  exit 1
}
# dpkg wants the system's tools on PATH, as root's PATH has them.
PATH=$PATH:/usr/sbin:/sbin
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

cpack --config "$config" -B "$scratch/cpack" >cpack.log 2>&1 || { cat cpack.log; fail "cpack"; }
deb=$(echo cpack/beacon-decoder_*_amd64.deb)
[ -f "$deb" ] || fail "no package made"
dpkg-deb --field "$deb" Package Version Depends
for dependency in sox fonts-liberation2 qt6-qpa-plugins libqt6widgets6; do
  dpkg-deb --field "$deb" Depends | grep -q "\\b$dependency\\b" || fail "$dependency not among the dependencies"
done
lintian --fail-on error,warning "$deb" || fail "lintian finds errors or warnings"

# An empty root with an empty dpkg database. The package's dependencies are
# the host's, which that database does not know: dpkg is told to go on.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
(cd "$root" && find . | sort) >before.txt
in_root() {
  dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"
}
in_root --install "$deb" >dpkg.log 2>&1 || { cat dpkg.log; fail "dpkg --install"; }
usr=$root/usr

# The programs, each with its manual page, and nothing else in bin/.
[ "$(LC_ALL=C ls "$usr/bin")" = "$(printf '%s\n' "$@" | LC_ALL=C sort)" ] ||
  fail "bin/ holds $(cd "$usr/bin" && echo *)"
for program in "$@"; do
  [ -f "$usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done
zcat "$usr/share/man/man1/Demodulator.1.gz" | grep -q "Argumente sind ungueltig!" ||
  fail "the Demodulator's page does not quote its messages"
for entry in "$usr"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
done
launcher=/usr/libexec/beacon-decoder/brannock-desktop
grep -qx "Exec=$launcher %f" "$usr/share/applications/brannock.desktop" ||
  fail "the menu does not start Brannock through its launcher, with the file to open"
for size in 16 32 48 256; do
  file "$usr/share/icons/hicolor/${size}x$size/apps/beacon-decoder.png" |
    grep -q "PNG image data, $size x $size" || fail "no $size-pixel icon"
done

# The Demodulator on a generated recording.
mkdir run
cd run
"$usr/bin/tonegen" --bytes "7E AA 92 01 02 03 7E" -o frame.raw
"$usr/bin/Demodulator" frame.raw frame.bin </dev/null >demodulator.log
printf '\176\252\222\001\002\003\176' >expected.bin
cmp frame.bin expected.bin || fail "the Demodulator's frame differs"

# Brannock decodes a recording dropped on it and ends through File, Exit.
# PATH holds SoX alone: the Demodulator and decoder_demo must be found in
# Brannock's own folder.
"$usr/bin/tonegen" --format wav --rate 44100 --repeat 5 --gap-bits 16 \
  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o sample.wav
mkdir sox-only
ln -s "$(command -v sox)" sox-only/sox
report=$(PATH=$PWD/sox-only BRANNOCK_DRIVER_DROP=$PWD/sample.wav "$usr/bin/Brannock" </dev/null) ||
  fail "Brannock did not end with 0"
echo "$report"
echo "$report" | grep -q "^decoder_demo is processing \.\.\.$" || fail "the run did not get to decoder_demo"
echo "$report" | grep -q "error open file" && fail "a step of the run failed"
[ "$(echo "$report" | grep -c "^0000000[1-5] | END")" -eq 5 ] || fail "the result box does not show five frames"

# A recording whose name begins with "-" is named after "--"; without it the
# name is an unknown option, refused before a window opens.
cp sample.wav ./-sample.wav
report=$(PATH=$PWD/sox-only BRANNOCK_DRIVER_AWAIT_RUN=1 "$usr/bin/Brannock" -- -sample.wav </dev/null) ||
  fail "Brannock -- -sample.wav did not end with 0"
[ "$(echo "$report" | grep -c "^0000000[1-5] | END")" -eq 5 ] ||
  fail "Brannock -- -sample.wav: the result box does not show five frames"
status=0
"$usr/bin/Brannock" -sample.wav </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "Brannock -sample.wav: exit code $status, not that of an unknown option"

# From the menu, Brannock runs in its working folder, made when missing,
# with nothing on standard input.
cd "$scratch"
for case in "unset:$scratch/home/.local/share/brannock" \
  "$scratch/data:$scratch/data/brannock" "relative:$scratch/home/.local/share/brannock"; do
  data_home=${case%%:*}
  folder=${case#*:}
  rm -rf home data
  mkdir home
  if [ "$data_home" = unset ]; then
    report=$(env -u XDG_DATA_HOME HOME="$scratch/home" "$root$launcher")
  else
    report=$(XDG_DATA_HOME=$data_home HOME="$scratch/home" "$root$launcher")
  fi
  echo "$report" | grep -qx "folder: $folder" || fail "XDG_DATA_HOME $data_home: not run in $folder"
  echo "$report" | grep -qx "input: /dev/null" || fail "the menu's Brannock reads a standard input"
done

# Open with Brannock: the launcher is given a recording, here relative to
# where the session stands, and Brannock decodes it in its working folder.
rm -rf home
mkdir home
report=$(cd run && env -u XDG_DATA_HOME HOME="$scratch/home" BRANNOCK_DRIVER_AWAIT_RUN=1 \
  "$root$launcher" sample.wav) || fail "Open with Brannock did not end with 0"
echo "$report" | grep -qx "folder: $scratch/home/.local/share/brannock" ||
  fail "Open with Brannock: not run in the working folder"
echo "$report" | grep -qx "open $scratch/run/sample.wav" || fail "Open with Brannock: not the recording given"
[ "$(echo "$report" | grep -c "^0000000[1-5] | END")" -eq 5 ] ||
  fail "Open with Brannock: the result box does not show five frames"

for program in "$@"; do
  [ "$program" = SignalView ] || continue
  "$usr/bin/SignalView" --summary run/sample.wav >/dev/null || fail "SignalView --summary"
  "$usr/bin/SignalView" --report run/report.png run/sample.wav || fail "SignalView --report"
  file run/report.png | grep -q "PNG image data, 1200 x 900" || fail "SignalView's report"
  status=0
  "$usr/bin/SignalView" --summary run/missing.wav >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "SignalView: $status for a missing file"
done

# Removed, the package leaves the root as it was, but for dpkg's own records.
in_root --purge beacon-decoder >>dpkg.log 2>&1 || { cat dpkg.log; fail "dpkg --purge"; }
(cd "$root" && find . | sort) >after.txt
if ! diff before.txt after.txt | grep '^[<>]' | grep -v '^. \./var/lib/dpkg/' >left.txt; then
  echo "installed and removed cleanly"
else
  cat left.txt
  fail "removing the package leaves these behind"
fi
