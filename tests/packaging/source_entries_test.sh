#!/bin/sh
# The source entries that make windows fetches KissFFT and liquid-dsp
# with: those of the machine's own package entries, one-line and deb822,
# and nothing else; none that lets apt take an archive unchecked.
#   source_entries_test.sh SOURCE_ENTRIES_SH
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/etc/sources.list.d"
cat >"$work/etc/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb [arch=amd64 trusted=yes] http://one.example/debian bookworm main contrib
deb-src http://one.example/debian bookworm main
  deb http://two.example/debian bookworm-updates main
deb [trusted=yes] http://three.example/debian bookworm main
LIST
printf 'deb [signed-by=/k.gpg] http://four.example/d stable main\n' \
  >"$work/etc/sources.list.d/four.list"
printf 'deb http://ignored.example/d stable main\n' \
  >"$work/etc/sources.list.d/off.list.disabled"
cat >"$work/etc/sources.list.d/five.sources" <<'STANZAS'
Types: deb
# the archive
URIs: http://five.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://six.example/debian
Suites: bookworm
Components: main
Trusted: yes

Types: deb
Enabled: no
URIs: http://seven.example/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://eight.example/debian
Suites: bookworm
Components: main
STANZAS
APT_ETC="$work/etc" sh "$script" "$work/out"
expected_list='deb-src [arch=amd64] http://one.example/debian bookworm main contrib
deb-src http://two.example/debian bookworm-updates main
deb-src http://three.example/debian bookworm main
deb-src [signed-by=/k.gpg] http://four.example/d stable main'
expected_sources='Types: deb-src
URIs: http://five.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://six.example/debian
Suites: bookworm
Components: main'
[ "$(cat "$work/out/machine.list")" = "$expected_list" ] ||
  { echo "FAIL: one-line entries:"; cat "$work/out/machine.list"; exit 1; }
[ "$(cat "$work/out/machine.sources")" = "$expected_sources" ] ||
  { echo "FAIL: deb822 entries:"; cat "$work/out/machine.sources"; exit 1; }
echo "the machine's package entries, as source entries, checked"
