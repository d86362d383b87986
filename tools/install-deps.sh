#!/bin/sh
# Installs the Debian packages that building, testing and running need,
# when they are missing. Extra package names may be given as arguments.
set -e

# scdoc makes the manual pages; dpkg-dev, file and lintian make and check the
# Debian package, desktop-file-utils checks its desktop entries; Liberation
# Mono stands in for Courier New with the same metrics. Xvfb, xdotool and
# ImageMagick run SignalView's window in an X server and check a screenshot.
packages="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libkissfft-dev sox libsox-fmt-base
  fonts-liberation2 scdoc dpkg-dev file lintian desktop-file-utils xvfb xdotool imagemagick $*"

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
