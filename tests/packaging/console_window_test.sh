#!/bin/sh
# Brannock started with a recording on an X server: the Demodulator gets a
# terminal window of its own (SoX and decoder_demo none: they share
# Brannock's streams), and the run waits for the Demodulator's Enter,
# pressed in the Demodulator's window as a user would (xdotool), then shows
# the five frames. Once with xterm, through a terminal that records which
# programs of the run it was asked to show, once with a terminal that hands
# its window on and ends at once (the run must wait for the Demodulator, not
# for the terminal program), once closing xterm's window instead (the
# Demodulator, which has written its frames before it waits, ends with it,
# and the run goes on), once with a terminal that fails (the Demodulator
# then shares Brannock's empty input and does not wait). The same fallback,
# after the wait for a handed-on window, with a terminal that ends well at
# once without running anything, and with one whose programs cannot reach
# the report of the program's start (a sandboxed terminal with a /tmp of
# its own): that one shows the window but runs nothing in it. While the
# Demodulator runs in its window, the private folder of the report of its
# start is gone already, so nothing is left whatever ends Brannock. A
# terminal that starts its command in another folder (the home folder, as
# some do) still runs the Demodulator in Brannock's working folder: the
# other folder's files stay as they were. A terminal that stays open
# without running anything is given up after its time, the log saying so,
# and the Demodulator runs without a window; SIGTERM while Brannock waits
# for it leaves no report folder behind.
#   console_window_test.sh BRANNOCK TONEGEN SCRATCH
# Brannock is driven by the driver plugin named in the environment.
set -eu
brannock=$1
tonegen=$2
scratch=$3
fail() {
  echo "FAIL: $*"
  exit 1
}
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
cd "$scratch"
export TMPDIR="$scratch/tmp"
"$tonegen" --format wav --rate 44100 --repeat 5 --gap-bits 16 \
  --bytes "7E AA 92 01 23 45 67 89 AB 7E" -o sample.wav
printf '#!/bin/sh\nsetsid xterm "$@" </dev/null >/dev/null 2>&1 &\n' >handing-on-terminal
printf '#!/bin/sh\nexit 1\n' >failing-terminal
printf '#!/bin/sh\nexit 0\n' >vanishing-terminal
# -e SHELL -c HELPER NAME REPORT PROGRAM ARGUMENT...
cat >sandboxed-terminal <<EOF
#!/bin/sh
shift
shell=\$1 option=\$2 helper=\$3 name=\$4
shift 5
exec xterm -e "\$shell" "\$option" "\$helper" "\$name" "$scratch/not-seen/report" "\$@"
EOF
cat >recording-terminal <<EOF
#!/bin/sh
for argument; do
  case \$argument in */sox | */Demodulator | */decoder_demo) echo "\${argument##*/}" ;; esac
done >>"$scratch/terminal-programs"
exec xterm "\$@"
EOF
mkdir -p elsewhere
printf 'stale' >elsewhere/temp.wav
printf 'kept' >elsewhere/raw_beacon_data.bin
printf '#!/bin/sh\ncd "%s/elsewhere" && exec xterm "$@"\n' "$scratch" >elsewhere-terminal
# Open, but it never runs its command; it ends by itself after a while.
printf '#!/bin/sh\nexec sleep 40\n' >stuck-terminal
chmod +x handing-on-terminal failing-terminal vanishing-terminal sandboxed-terminal \
  recording-terminal elsewhere-terminal stuck-terminal

for case in "$scratch/recording-terminal:Enter" "$scratch/handing-on-terminal:Enter" xterm:close \
  "$scratch/failing-terminal:nothing" "$scratch/vanishing-terminal:nothing" \
  "$scratch/sandboxed-terminal:nothing" "$scratch/elsewhere-terminal:Enter" \
  "$scratch/stuck-terminal:nothing"; do
  terminal=${case%:*}
  user=${case##*:}
  echo "terminal: $terminal, the user: $user"
  rm -f report.txt
  TERMINAL=$terminal BRANNOCK_DRIVER_AWAIT_RUN=1 "$brannock" sample.wav </dev/null >report.txt &
  brannock_pid=$!
  if [ "$user" != nothing ]; then
    window=$(timeout 30 xdotool search --sync --name 'Demodulator$' | head -n 1) ||
      fail "$terminal: no window for the Demodulator"
    sleep 1
    grep -q "^log {" report.txt && fail "$terminal: the run went on without the Demodulator's Enter"
    ls "$TMPDIR" | grep -q '^brannock-console-' &&
      fail "$terminal: the report's folder is still there while the Demodulator runs"
    if [ "$user" = Enter ]; then
      xdotool windowfocus --sync "$window" key Return
    else
      xdotool windowkill "$window"
    fi
  fi
  status=0
  timeout 60 sh -c 'while kill -0 "$1" 2>/dev/null; do sleep 0.1; done' sh "$brannock_pid" ||
    fail "$terminal: Brannock did not end"
  wait "$brannock_pid" || status=$?
  cat report.txt
  [ "$status" -eq 0 ] || fail "$terminal: Brannock ended with $status"
  grep -q "error open file" report.txt && fail "$terminal: a step of the run failed"
  [ "$(grep -c "^0000000[1-5] | END" report.txt)" -eq 5 ] ||
    fail "$terminal: the result box does not show five frames"
  if [ "$terminal" = "$scratch/stuck-terminal" ]; then
    grep -q "demodulator: no terminal window started it in time; it ran without one" report.txt ||
      fail "$terminal: the log does not say that the terminal was given up"
  fi
done
[ "$(cat elsewhere/temp.wav)$(cat elsewhere/raw_beacon_data.bin)" = stalekept ] ||
  fail "the Demodulator ran in the terminal's folder, not in Brannock's"
TERMINAL=$scratch/stuck-terminal BRANNOCK_DRIVER_AWAIT_RUN=1 "$brannock" sample.wav </dev/null \
  >/dev/null &
brannock_pid=$!
timeout 30 sh -c 'until ls "$TMPDIR" | grep -q "^brannock-console-"; do sleep 0.1; done' ||
  fail "no report folder while Brannock waits for the terminal"
kill -TERM "$brannock_pid"
wait "$brannock_pid" || true
ls "$TMPDIR" | grep -q '^brannock-console-' && fail "SIGTERM left the report folder behind"
[ "$(cat terminal-programs)" = Demodulator ] ||
  fail "terminal windows for: $(cat terminal-programs | tr '\n' ' '), not the Demodulator's alone"
echo "each run waited for its Demodulator, the only program of the run in a terminal window"
