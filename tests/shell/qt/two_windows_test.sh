#!/bin/sh
# Two Brannock windows on one X display, started in one working folder, as
# the desktop menu starts every copy: while the first one's run waits for
# SoX, a recording dropped on the second is refused ("error open file..."
# after "open") and changes nothing; the first run then ends with its frame.
#   two_windows_test.sh BRANNOCK
# (under with_xvfb.sh, with the driver plugin and BRANNOCK_TEST_NO_TERMINAL
# in the environment; tonegen, the Demodulator and decoder_demo beside
# Brannock)
set -u
bin=$(dirname "$1")
work=$(mktemp -d)
trap 'touch "$work/sox.go"; rm -rf "$work"' EXIT
mkdir "$work/programs"
# SoX's stand-in takes raw samples as they are, once sox.go is there.
cat >"$work/programs/sox" <<'SOX'
#!/bin/sh
echo sox >>ran.txt
touch sox.running
for i in $(seq 400); do [ -e sox.go ] && break; sleep 0.05; done
cp "$2" temp.wav
SOX
chmod +x "$work/programs/sox"
"$bin/tonegen" --bytes "7E AA 92 01 02 03 7E" -o "$work/first.wav"
"$bin/tonegen" --bytes "7E AA 92 04 05 06 7E" -o "$work/second.wav"
cd "$work"
export PATH="$work/programs:$PATH"
BRANNOCK_DRIVER_DROP="$work/first.wav" "$1" </dev/null >first.txt 2>&1 &
first=$!
for i in $(seq 400); do [ -e sox.running ] && break; sleep 0.05; done
BRANNOCK_DRIVER_DROP="$work/second.wav" "$1" </dev/null >second.txt 2>&1
touch sox.go
wait "$first"
failed=0
if ! grep -qx "open $work/second.wav" second.txt ||
  [ "$(sed -n '/^log {$/,/^}$/p' second.txt)" != "$(printf 'log {\nopen %s\nerror open file...\n\n}' "$work/second.wav")" ]; then
  echo "FAIL: the second window's run was not refused at once:"
  cat second.txt
  failed=1
fi
if [ "$(cat ran.txt)" != sox ]; then
  echo "FAIL: SoX ran $(wc -l <ran.txt) times"
  failed=1
fi
if ! sed -n '/^results {$/,/^}$/p' first.txt | grep -q "END.*7E AA 92 01 02 03 7E"; then
  echo "FAIL: the first window's run did not end with its frame:"
  cat first.txt
  failed=1
fi
if [ -e .brannock.lock ]; then
  echo "FAIL: a lock file was left in the working folder"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "the second window waited for the first one's run"
exit "$failed"
