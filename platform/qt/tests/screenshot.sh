#!/usr/bin/env bash
# A picture of a program's first window, for people to look at (not a test):
# starts an X server of its own (Xvfb, with openbox for the title bar when it
# is installed), runs the program, waits for its window to show and saves
# the whole screen as a PNG.
#
#   platform/qt/tests/screenshot.sh build/dev/app/Vellumbrix.EXE /tmp/main.png
#
# Needs xvfb, xdotool and imagemagick. The program is ended with SIGTERM once
# the picture is taken, so it saves nothing on the way out.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PROGRAM OUTPUT.png [ARGUMENTS...]" >&2
  exit 2
fi
program=$1
output=$2
shift 2
[ -x "$program" ] || { echo "$0: $program is not an executable" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An X server on a free display: it writes the number it took to fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 640x400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  sleep 0.5
fi

"$program" "$@" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "$0: the program ended before showing a window" >&2
    cat "$work/app.err" >&2
    exit 1
  fi
  sleep 0.05
done
[ -n "$window" ] || { echo "$0: no window showed" >&2; cat "$work/app.err" >&2; exit 1; }

sleep 0.5  # let it paint
import -window root "$output"
echo "$output: window $(xdotool getwindowname "$window" 2>/dev/null || echo "$window")"
if [ -s "$work/app.err" ]; then
  echo "--- the program's stderr:" >&2
  cat "$work/app.err" >&2
fi
