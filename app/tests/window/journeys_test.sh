#!/usr/bin/env bash
# Plans made in the built calculator's real window with real X key events and
# mouse clicks; the settings file afterwards holds what was computed.
# Usage: journeys_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"

# Clicks the centre of a control given in dialog units (control_point).
click_control() {
  local px py
  read -r px py <<<"$(control_point "$@")"
  xdotool mousemove --window "$1" "$px" "$py" click 1
}
calc_button() { click_control "$1" 114 105 50 14; }
check_box() { click_control "$1" 107 23 64 18; }

# 1. The size from its list, the time typed in minutes, an audio figure from
#    its list, video left at 0: 計算, then Enter from the video edit.
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
# The focus starts on the size's clear button. Tab, Tab: the MByte list;
# Down, Down: 8400, then 4700.
send_keys "$id" Tab Tab Down Down
# Tab to the time's clear button, the seconds, the minutes; type 120.
send_keys "$id" Tab Tab Tab 1 2 0
# Tab to the audio's clear button and its list; Down three times: 448.
send_keys "$id" Tab Tab Down Down Down
calc_button "$id"
# Back from the button to the video edit, and Enter: the OK path.
send_keys "$id" shift+Tab Return
wait_exit
expect_values "$ini" Video=4697 Audio=448 Time=7200 Size=4700000 Hosei=0 Per=3
echo "ok: video bitrate planned from the lists and the minutes"

# 2. The running time solved with the authoring overhead switched on by a
#    click on the check box.
write_settings "$ini" Video=5000 Audio=448 Size=4700000
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
check_box "$id"
calc_button "$id"
send_keys "$id" shift+Tab Return
wait_exit
expect_values "$ini" Video=5000 Audio=448 Time=6602 Size=4700000 Hosei=1 Per=3
echo "ok: running time planned with the overhead"

# 3. A figure typed into the video edit and Escape: not saved.
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
send_keys "$id" shift+Tab shift+Tab 9 9 Escape
wait_exit
expect_values "$ini" Video=5000 Audio=448 Time=6602 Size=4700000 Hosei=1 Per=3
echo "ok: Escape keeps what was typed since the last reading out"
