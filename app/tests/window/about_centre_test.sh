#!/usr/bin/env bash
# The about box opens centred over the main window's frame, title bar
# included, to within a pixel, under a stock window manager. The frames are
# the client windows grown by the _NET_FRAME_EXTENTS the window manager sets.
# Usage: about_centre_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
exe=$1
title="Vellumbrix for making DVD"
about="Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"

# Prints "x y width height" of a window's frame on the screen.
frame_of() {
  local id=$1 x y w h extents left right top bottom
  for _ in $(seq 100); do
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    [ -n "$extents" ] && break
    sleep 0.05
  done
  [ -n "$extents" ] || fail "window $id has no _NET_FRAME_EXTENTS"
  IFS=', ' read -r left right top bottom <<<"$extents"
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"

# Once with the main window where it opens, once moved off the screen's
# centre (the box follows it).
for place in opened moved; do
  start_app "$WORK/Tools/Vellumbrix.EXE"
  id=$(wait_window "$title")
  sleep 0.3
  if [ "$place" = moved ]; then
    xdotool windowmove --sync "$id" 90 60 2>/dev/null || xdotool windowmove "$id" 90 60
    sleep 0.3
  fi
  read -r mx my mw mh < <(frame_of "$id")
  # The system menu from a right-click on the background (Alt+Space is the
  # window manager's here); A opens the about box.
  xdotool mousemove --window "$id" 4 4 click 3
  sleep 0.3
  xdotool key --clearmodifiers a
  box=$(wait_window "$about")
  sleep 0.3
  read -r bx by bw bh < <(frame_of "$box")
  echo "main window frame ${mw}x${mh}+${mx}+${my}, about box frame ${bw}x${bh}+${bx}+${by}"
  # Twice the centres, so that halves compare exactly.
  dx=$(((2 * bx + bw) - (2 * mx + mw)))
  dy=$(((2 * by + bh) - (2 * my + mh)))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    fail "$place: the about box's centre is $((dx / 2)),$((dy / 2)) pixels off the main window's"
  echo "ok: $place: the about box is centred over the main window (off by $dx/2, $dy/2)"
  send_keys "$box" Escape
  sleep 0.3
  send_keys "$id" Escape
  wait_exit
done
