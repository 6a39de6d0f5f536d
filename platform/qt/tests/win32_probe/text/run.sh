#!/usr/bin/env bash
# Builds the static-text probe with mingw-w64 and runs it under Wine on an
# Xvfb of its own, in a Wine prefix under the folder given; with a PNG path,
# also saves a picture of its dialog. For people (not a test).
#   platform/qt/tests/win32_probe/text/run.sh build/default/text-probe [shot.png]
set -euo pipefail
out=$(realpath -m "$1")
shot=${2:-}
here=$(dirname "$0")
mkdir -p "$out"
x86_64-w64-mingw32-g++-posix -O1 -static -o "$out/probe.exe" "$here/main.cpp" -lgdi32
# The one helper of everything that drives real windows: an Xvfb of its
# own, Wine in the prefix (set up before the probe shows).
source "$here/../../../../../app/tests/window/xvfb.sh"
start_xvfb 800x600
start_wine "$out/wine-prefix"
if [ -z "$shot" ]; then
  wine "$out/probe.exe"
else
  wine "$out/probe.exe" 8 &
  probe=$!
  sleep 6
  import -window root "$shot"
  wait "$probe"
fi
