#!/bin/sh
# Brannock started with its standard streams closed gives open ones to the
# programs it starts: a stand-in for SoX notes where its three lead
# (standard error to the pipe through which Brannock reads it).
#   closed_streams_test.sh BRANNOCK    (with the driver plugin in the environment)
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/programs"
cat >"$work/programs/sox" <<'SOX'
#!/bin/sh
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | sed 's/^pipe:.*/pipe/')
echo "$streams" >streams.txt
SOX
chmod +x "$work/programs/sox"
: >"$work/recording.wav"
cd "$work"
PATH="$work/programs:$PATH" BRANNOCK_DRIVER_DROP="$work/recording.wav" "$1" <&- >&- 2>&- || true
expected=$(printf '/dev/null\n/dev/null\npipe')
if [ "$(cat streams.txt 2>/dev/null)" != "$expected" ]; then
  echo "FAIL: SoX's standard streams were:"
  cat streams.txt 2>/dev/null || echo "(SoX did not run)"
  exit 1
fi
