#!/usr/bin/env bash
# Pictures of the calculator's windows, for people to look at (not a test):
# starts an X server of its own (Xvfb, with openbox for the title bar when it
# is installed), runs a copy of the program beside a settings file of the
# caller's choice, waits for its window to show and saves the whole screen
# as a PNG; with --about, opens the about box first (a right-click on the
# window's background, then A in its system menu).
#
#   platform/qt/tests/screenshot.sh [--scale N] [--about] [--time SECONDS] \
#       build/default/app/Vellumbrix.EXE /tmp/main.png
#
# --scale N draws at N device pixels per pixel (QT_SCALE_FACTOR); --time
# starts with that running time (the time text's widest forms are
# 86399 and -86399), with the other values at their first-start defaults
# unless given as --value KEY=N.
#
# Needs xvfb, xdotool and imagemagick. The program is ended with SIGTERM once
# the picture is taken, so it saves nothing on the way out.
set -euo pipefail

scale=1
about=0
values=()
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --about) about=1; shift ;;
    --time) values+=("Time=$2"); shift 2 ;;
    --value) values+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [--scale N] [--about] [--time SECONDS] [--value KEY=N] PROGRAM OUTPUT.png" >&2
  exit 2
fi
program=$1
output=$2
[ -x "$program" ] || { echo "$0: $program is not an executable" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

# The one helper of everything that drives real windows: an X server on a
# free display, the window manager.
source "$(dirname "$0")/../../../app/tests/window/xvfb.sh"
work=$WORK
app_pid=
at_exit '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null'
start_xvfb "$((640 * scale))x$((400 * scale))"
export QT_SCALE_FACTOR=$scale
if command -v openbox >/dev/null; then
  start_wm stock
fi

# A copy of the program, so that its settings file is ours.
mkdir "$work/app"
cp "$program" "$work/app/Vellumbrix.EXE"
if [ ${#values[@]} -gt 0 ]; then
  {
    printf '[Value]\r\n'
    for value in "${values[@]}"; do printf '%s\r\n' "$value"; done
  } >"$work/app/Vellumbrix.INI"
fi
"$work/app/Vellumbrix.EXE" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

wait_for() {
  local name=$1 id=
  for _ in $(seq 200); do
    id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$name\$" 2>/dev/null | head -n1 ||
      true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    if ! kill -0 "$app_pid" 2>/dev/null; then
      echo "$0: the program ended before showing '$name'" >&2
      cat "$work/app.err" >&2
      exit 1
    fi
    sleep 0.05
  done
  echo "$0: no window '$name' showed" >&2
  cat "$work/app.err" >&2
  exit 1
}

window=$(wait_for "Vellumbrix for making DVD")
if [ "$about" = 1 ]; then
  sleep 0.3
  xdotool mousemove --window "$window" $((4 * scale)) $((4 * scale)) click 3
  sleep 0.3
  xdotool key a
  window=$(wait_for "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報")
fi

sleep 0.5  # let it paint
import -window root "$output"
echo "$output: window $(xdotool getwindowname "$window" 2>/dev/null || echo "$window")"
if [ -s "$work/app.err" ]; then
  echo "--- the program's stderr:" >&2
  cat "$work/app.err" >&2
fi
