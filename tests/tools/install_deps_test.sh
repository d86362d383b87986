#!/bin/sh
# make's set-up steps as a normal user without sudo on a machine that lacks
# every package: each stops with one line that names what to run as root,
# and names every package once, however many of make's lists hold it.
#   install_deps_test.sh SOURCE_FOLDER
set -u
source=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A PATH of make, grep, nproc and stand-ins: dpkg-query knows no package, id says
# a normal user; there is no sudo and no terminal program.
mkdir "$scratch/bin"
ln -s "$(command -v make)" "$(command -v grep)" "$(command -v nproc)" "$scratch/bin/"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$scratch/bin/id"
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/id"
for target in deps test-deps; do
  status=0
  PATH=$scratch/bin make -s --no-print-directory -C "$source" "$target" \
    >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" -ne 0 ] || fail "make $target: exit code 0"
  line=$(grep '^Packages are missing; as root, run: apt-get update && apt-get install -y --no-install-recommends ' "$scratch/err")
  [ -n "$line" ] || fail "make $target: no line that says what to run: $(cat "$scratch/err")"
  [ "$(grep -c . "$scratch/err")" -le 2 ] || fail "make $target: more than make's line besides: $(cat "$scratch/err")"
  twice=$(echo "${line##*--no-install-recommends}" | tr ' ' '\n' | grep . | sort | uniq -d | tr '\n' ' ')
  [ -z "$twice" ] || fail "make $target names twice: $twice"
done
[ "$failures" -eq 0 ] && echo "each set-up step names every missing package once"
[ "$failures" -eq 0 ]
