#!/bin/sh
# Prints to FOLDER the source entries ("deb-src") that match this machine's
# own package entries ("deb"): the same URIs, suites, components and
# options, read from /etc/apt/sources.list, sources.list.d/*.list (one
# line each) and sources.list.d/*.sources (deb822 stanzas). Nothing about
# where the packages come from is written anywhere else.
#   source_entries.sh FOLDER   writes FOLDER/machine.list, FOLDER/machine.sources
set -eu
folder=$1
etc=${APT_ETC:-/etc/apt}
mkdir -p "$folder"

# One-line entries: "deb [options] URI SUITE COMPONENT..." becomes the same
# line with deb-src. An entry's "trusted=yes", which would let apt take an
# archive unchecked, is not carried over (nor a stanza's "Trusted:").
for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n '/^[[:space:]]*deb[[:space:]]/{
    s/^[[:space:]]*deb[[:space:]]\{1,\}/deb-src /
    s/[[:space:]]*trusted=[^][:space:]]*//
    s/\[[[:space:]]*\][[:space:]]*//
    p
  }' "$file"
done > "$folder/machine.list"

# deb822 stanzas whose Types include deb, kept whole but for their Types;
# stanzas switched off with "Enabled: no" are left out.
for file in "$etc"/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk '
    function flush() {
      if (binary && enabled) { printf "Types: deb-src\n%s\n", body }
      body = ""; binary = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    tolower($1) == "types:" {
      for (k = 2; k <= NF; ++k) if ($k == "deb") binary = 1
      next
    }
    tolower($1) == "enabled:" { if (tolower($2) == "no") enabled = 0 }
    tolower($1) == "trusted:" { next }
    { body = body $0 "\n" }
    END { flush() }
  ' "$file"
done > "$folder/machine.sources"
