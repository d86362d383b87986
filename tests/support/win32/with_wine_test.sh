#!/bin/sh
# with_wine.sh skips a test, with the reason, where Wine cannot run (no
# wine, or wineboot failing), and otherwise runs it as it is:
#
#   with_wine_test.sh WITH_WINE
set -u
with_wine=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# expect NAME STATUS TEXT COMMAND...: COMMAND ends with STATUS and says TEXT.
expect() {
  name=$1 status=$2 text=$3
  shift 3
  output=$("$@" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || [ "$output" != "$text" ]; then
    echo "$name: exit $got (not $status), said:"
    echo "$output"
    echo "instead of:"
    echo "$text"
    failures=$((failures + 1))
  fi
}

printf '#!/bin/sh\necho "wine: could not load kernel32.dll" >&2\nexit 1\n' >"$folder/broken"
printf '#!/bin/sh\nexit 0\n' >"$folder/working"
chmod +x "$folder/broken" "$folder/working"
refusal=$folder/refusal

expect "no wine" 77 "skipped: Wine cannot run here: no program $folder/none" \
  "$with_wine" "$folder/none" "$refusal" /bin/sh -c 'echo ran'
expect "wineboot fails" 77 "skipped: Wine cannot run here: wineboot --init ended with 1:
wine: could not load kernel32.dll" "$with_wine" "$folder/broken" "$refusal" --make-prefix
expect "a test after it" 77 "skipped: Wine cannot run here: wineboot --init ended with 1:
wine: could not load kernel32.dll" "$with_wine" "$folder/broken" "$refusal" /bin/sh -c 'echo ran'
# A prefix made again clears the refusal; the test's own status counts.
expect "wineboot works" 0 "" "$with_wine" "$folder/working" "$refusal" --make-prefix
expect "a test that fails" 3 "ran" \
  "$with_wine" "$folder/working" "$refusal" /bin/sh -c 'echo ran; exit 3'
exit $((failures > 0))
