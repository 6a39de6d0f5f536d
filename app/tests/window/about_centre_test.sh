#!/usr/bin/env bash
# Where the windows open under a stock window manager, each frame (title bar
# included) centred to within a pixel: the main window in the work area, the
# about box and a message box over the main window's frame, also once the
# main window has moved. The frames are the client windows grown by the
# _NET_FRAME_EXTENTS the window manager sets.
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

# Fails unless the frame "x y width height" is centred on the rectangle
# "x y width height" to within a pixel each way.
expect_centred() {
  local what=$1 fx fy fw fh ox oy ow oh dx dy
  read -r fx fy fw fh <<<"$2"
  read -r ox oy ow oh <<<"$3"
  # Twice the centres, so that halves compare exactly.
  dx=$(((2 * fx + fw) - (2 * ox + ow)))
  dy=$(((2 * fy + fh) - (2 * oy + oh)))
  echo "$what: frame ${fw}x${fh}+${fx}+${fy} on ${ow}x${oh}+${ox}+${oy}"
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
    fail "$what: the centre is $dx/2, $dy/2 pixels off"
  echo "ok: $what is centred (off by $dx/2, $dy/2)"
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
  wait_active "$id"
  if [ "$place" = moved ]; then
    xdotool windowmove --sync "$id" 90 60 2>/dev/null || xdotool windowmove "$id" 90 60
    wait_geometry "$id" "the window did not move to 90,60" '[ "$X" -lt 150 ] && [ "$Y" -lt 150 ]'
  fi
  read -r mx my mw mh < <(frame_of "$id")
  if [ "$place" = opened ]; then
    IFS=', ' read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p')
    expect_centred "the main window in the work area" "$mx $my $mw $mh" "$ax $ay $aw $ah"
  fi
  # The system menu from a right-click on the background (Alt+Space is the
  # window manager's here); A opens the about box.
  xdotool mousemove --window "$id" 4 4 click 3
  wait_popup "$id"
  xdotool key --clearmodifiers a
  box=$(wait_window "$about")
  wait_active "$box"
  read -r bx by bw bh < <(frame_of "$box")
  expect_centred "$place: the about box over the main window" "$(frame_of "$box")" "$mx $my $mw $mh"
  send_keys "$box" Escape
  wait_unmapped "$box"
  # The KByte edit emptied and Enter: the message that asks for a number.
  send_keys "$id" Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
    BackSpace BackSpace Return
  msg=$(wait_window "Vellumbrix")
  wait_active "$msg"
  expect_centred "$place: the message box over the main window" "$(frame_of "$msg")" "$mx $my $mw $mh"
  send_keys "$msg" Return
  wait_unmapped "$msg"
  send_keys "$id" Escape
  wait_exit
done
