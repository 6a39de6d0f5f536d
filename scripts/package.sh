#!/usr/bin/env bash
# Builds the Debian package vellumbrix_<version>_amd64.deb into build/package,
# with Debian's hardening flags and without the tests, and checks it with
# lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/deps.sh dpkg-dev file lintian
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLUMBRIX_BUILD_TESTS=OFF -DVELLUMBRIX_BUILD_BENCH=OFF
cmake --build build/package
(cd build/package && cpack)
deb=$(ls build/package/vellumbrix_*_amd64.deb)
lintian --fail-on error,warning --display-info "$deb"
echo "package: $deb"
