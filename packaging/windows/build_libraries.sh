#!/bin/sh
# KissFFT and liquid-dsp for the Windows programs, built with the mingw-w64
# cross compiler from Debian's own source packages into BUILD/libraries:
#   build_libraries.sh BUILD
# leaves static libraries, headers and CMake files under
# BUILD/libraries/prefix, and the packages' copyright files as
# BUILD/libraries/prefix/share/<package>-copyright.txt. A second run with
# the same recipe does nothing.
#
# apt-get source needs source entries; they are made from this machine's
# own package entries (source_entries.sh) in an apt configuration of this
# folder's own, so that the machine's apt is left as it is. apt checks the
# source package's .dsc and files against the signed Release file of its
# archive; no option here lets it skip that.
set -eu
build=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$build/libraries
prefix=$root/prefix
packages="kissfft liquid-dsp"

# The recipe, as a fingerprint: a changed one builds again.
recipe=$(cat "$0" "$here/source_entries.sh" "$here/liquid-dsp/CMakeLists.txt" \
  "$here/liquid-dsp/config.h" "$here/../../cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/recipe" ] && [ "$(cat "$prefix/recipe")" = "$recipe" ]; then
  exit 0
fi
rm -rf "$root"
mkdir -p "$root/apt/entries" "$root/apt/lists/partial" "$root/apt/cache/archives/partial" \
  "$root/sources" "$prefix/share"

"$here/source_entries.sh" "$root/apt/entries"
: > "$root/apt/entries/none.list"
cat > "$root/apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$root/apt/entries/none.list";
Dir::Etc::sourceparts "$root/apt/entries";
Dir::State::lists "$root/apt/lists";
Dir::Cache "$root/apt/cache";
APT::Sandbox::User "$(id -un)";
APT::Get::AllowUnauthenticated "false";
Acquire::AllowInsecureRepositories "false";
Acquire::AllowDowngradeToInsecureRepositories "false";
Acquire::AllowWeakRepositories "false";
Acquire::IndexTargets::deb::Packages::DefaultEnabled "false";
Acquire::IndexTargets::deb::Translations::DefaultEnabled "false";
Acquire::IndexTargets::deb::Contents-deb::DefaultEnabled "false";
CONF
export APT_CONFIG="$root/apt/apt.conf"
# An update with warnings (an archive that could not be checked) counts as
# failed.
apt-get -q update -o APT::Update::Error-Mode=any
cd "$root/sources"
apt-get -q source --download-only $packages
for package in $packages; do
  dsc=$(ls "$package"_*.dsc)
  # The checksums of the files are checked against the .dsc; its own
  # signature, the uploader's, needs keys that apt's check makes needless.
  dpkg-source --require-strong-checksums -x "$dsc" "$package" >"$package.log" 2>&1 ||
    { cat "$package.log" >&2; exit 1; }
  cp "$package/debian/copyright" "$prefix/share/$package-copyright.txt"
done

toolchain=$here/../../cmake/mingw-w64-x86_64.cmake
# The same arithmetic as the project's own code: no contraction into FMA.
flags="-ffp-contract=off -fno-fast-math"
cmake -S kissfft -B "$root/build/kissfft" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin \
  -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF \
  -DKISSFFT_PKGCONFIG=OFF >/dev/null
cmake -S "$here/liquid-dsp" -B "$root/build/liquid-dsp" -DLIQUID_SOURCE="$root/sources/liquid-dsp" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
# Their own warnings are theirs: kept in a log, shown when the build fails.
for library in kissfft liquid-dsp; do
  log=$root/build/$library.log
  if ! { cmake --build "$root/build/$library" -j"${JOBS:-4}" && cmake --install "$root/build/$library"; } \
      >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
done
echo "$recipe" > "$prefix/recipe"
