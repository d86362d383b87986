#!/bin/sh
# Recordings named on Brannock's command line reach SoX as they are: names
# after "--" that look like the toolkit's options ("-platform", which would
# want a value, "-style=x.wav") are no options to it, and a name that is no
# UTF-8 (Latin-1) reaches SoX byte for byte.
#   command_line_names_test.sh BRANNOCK    (with the driver plugin in the environment)
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/programs"
cat >"$work/programs/sox" <<'SOX'
#!/bin/sh
for argument; do printf '%s\n' "$argument"; done >sox_arguments.txt
SOX
chmod +x "$work/programs/sox"
cd "$work"
# "-platform" would take x.wav for its value and abort the toolkit's start.
status=0
"$1" -- -platform x.wav </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: Brannock -- -platform x.wav ended with $status"; exit 1; }
latin1=$(printf 'caf\351.wav')
for name in -style=x.wav "$latin1"; do
  : >"$name"
  rm -f sox_arguments.txt
  status=0
  PATH="$work/programs:$PATH" BRANNOCK_DRIVER_AWAIT_RUN=1 timeout 60 "$1" -- "$name" \
    </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: Brannock -- $name ended with $status"; exit 1; }
  grep -qxF -- "$work/$name" sox_arguments.txt ||
    { echo "FAIL: SoX did not get $work/$name"; cat sox_arguments.txt 2>/dev/null; exit 1; }
done
echo "every name reached SoX as it is"
