#!/usr/bin/env bash
# One focus under a stock window manager: typing goes on in the field it
# was in after the window is minimised and restored, and after another
# window took the activation; the Menu key, Shift+F10 and a right-click on
# the background open the system menu, whose Move lets the window manager
# move the window with the keys and the mouse. Real X events on the built
# calculator.
# Usage: focus_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"

# The focus starts on the size's clear button; Shift+Tab back to the
# video edit (the percent edit is disabled).
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
send_keys "$id" $(tab_keys -back IDC_CLEAR_SIZE IDC_VIDEO IDC_PER) 1 0
xdotool windowminimize --sync "$id"
wait_until "the minimised window is still active" not_active "$id"
wmctrl -i -a "$id"
wait_active "$id"
xdotool key --clearmodifiers 7
# Another window takes the activation, then the calculator gets it back.
xmessage -name other "other" &
other_pid=$!
other=$(wait_window other)
xdotool windowactivate --sync "$other" 2>/dev/null || true
wait_active "$other"
send_keys "$id" 5 Return
wait_exit
kill "$other_pid" 2>/dev/null || true
expect_values "$ini" Video=1075 Audio=0 Time=0 Size=0 Hosei=0 Per=3
echo "ok: minimising, restoring and activation keep the focus in the video edit"

# The focus on the size's clear button: the Menu key opens the system menu,
# Escape closes it; Shift+F10 opens it again, M (移動) starts the window
# manager's keyboard move: Right moves the window, Return ends the move.
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
eval "$(xdotool getwindowgeometry --shell "$id")"
x0=$X
send_keys "$id" Menu
wait_popup "$id"
xdotool key --clearmodifiers Escape
wait_no_popup "$id"
send_keys "$id" shift+F10
wait_popup "$id"
xdotool key --clearmodifiers m
wait_no_popup "$id"
xdotool key --clearmodifiers --delay 50 Right Right Right Right Return
wait_geometry "$id" "Move did not move the window (x $x0 before)" '[ "$X" -gt "$x0" ]'
echo "ok: the Menu key and Shift+F10 open the system menu; its Move moves the window ($x0 -> $X)"

# Move again, with the mouse this time: the window follows the pointer
# until a click.
x0=$X
y0=$Y
send_keys "$id" shift+F10
wait_popup "$id"
xdotool key --clearmodifiers m
wait_no_popup "$id"
xdotool mousemove_relative --sync 60 40
wait_geometry "$id" "the window did not follow the mouse (from $x0,$y0)" \
  '[ "$X" -gt "$x0" ] && [ "$Y" -gt "$y0" ]'
xdotool click 1
echo "ok: Move follows the mouse ($x0,$y0 -> $X,$Y)"

# A right-click on the window's background (left of the time text) opens
# the system menu; A opens the about box; Escape closes it.
xdotool mousemove --window "$id" 8 150 click 3
wait_popup "$id"
xdotool key --clearmodifiers a
box=$(wait_window "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報")
send_keys "$box" Escape
wait_unmapped "$box"
echo "ok: a right-click on the background opens the system menu"

# The window still takes its keys: Escape ends it.
send_keys "$id" Escape
wait_exit
