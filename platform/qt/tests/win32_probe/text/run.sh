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
export WINEPREFIX="$out/wine-prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$out/display")"
wineboot -u >/dev/null 2>&1 || true  # a new prefix is set up before the probe shows
if [ -z "$shot" ]; then
  wine "$out/probe.exe"
else
  wine "$out/probe.exe" 8 &
  probe=$!
  sleep 6
  import -window root "$shot"
  wait "$probe"
fi
