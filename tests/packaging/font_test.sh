#!/bin/sh
# The result lines stand in the window's columns only in a font with Courier
# New's advance, 1229/2048 em for every character: both boxes must get one.
#   font_test.sh BRANNOCK    (with the driver plugin in the environment)
set -eu
report=$("$1" </dev/null)
echo "$report"
for box in RichTextBox1 Text2; do
  if ! echo "$report" | grep -q "^font $box: .*, advance 1229\$"; then
    echo "FAIL: $box does not get Courier New's advance of 1229/2048 em"
    exit 1
  fi
done
