#!/bin/sh
# Installs the Debian packages that building and running need, when they are
# missing; with --test first, also those that the tests need. Further
# package names may be given as arguments. Without root and without sudo it
# installs nothing and says in one line what to run as root.
set -e

# Building and running: the compiler, Qt 6 Widgets, KissFFT for SignalView's
# spectra, liquid-dsp for its repair, SoX for the conversion, scdoc for the
# manual pages, and Liberation Mono, which stands in for Courier New with
# the same metrics.
# Where no terminal program is installed, xterm gives the programs of a run
# their console windows.
packages="cmake g++ make qt6-base-dev libkissfft-dev libliquid-dev sox libsox-fmt-base fonts-liberation2 scdoc"
command -v x-terminal-emulator >/dev/null 2>&1 || packages="$packages xterm"
# The tests: GoogleTest and Google Benchmark; dpkg-dev, file and lintian
# make and check the Debian package, desktop-file-utils checks its desktop
# entries; Xvfb, xdotool, xterm and ImageMagick run the windows in an X
# server, press keys there and check screenshots; PulseAudio, its players
# and SoX's driver for it give listening a sound server of the test's own.
if [ "${1-}" = --test ]; then
  shift
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev file lintian
    desktop-file-utils xvfb xdotool xterm imagemagick pulseaudio pulseaudio-utils libsox-fmt-pulse"
fi
packages="$packages $*"

# A package that two lists name (xvfb, xterm) is asked for once.
missing=""
for package in $packages; do
  case "$missing " in *" $package "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "Packages are missing; as root, run: apt-get update && apt-get install -y --no-install-recommends$missing" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
