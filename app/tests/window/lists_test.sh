#!/usr/bin/env bash
# The drop-down lists of the built calculator's real window, used from the
# keyboard under a stock window manager: keys move within an open list and
# it stays open; Enter closes it with the highlighted item and Escape
# without, and neither ends the window while the list is open.
# Usage: lists_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"

still_open() {
  sleep 0.3
  kill -0 "$APP_PID" 2>/dev/null || fail "the window ended: $*"
}

# Clicks the centre of a control given in dialog units (control_point).
click_control() {
  local px py
  read -r px py <<<"$(control_point "$@")"
  xdotool mousemove --window "$1" "$px" "$py" click 1
}

# 1. The MByte list opened with F4 shows 4700 (the field's figure); Down,
#    Down: 2800, then 700, and the list stays open; Enter takes 700 and the
#    window stays. The audio list opened with Alt+Down at 448; Down: 320;
#    Enter takes it. 計算 solves the video bitrate from them; Enter ends the
#    window on the OK path.
write_settings "$ini" Audio=448 Time=7200 Size=4700000
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
# The focus starts on the size's clear button; Tab, Tab: the MByte list.
send_keys "$id" Tab Tab F4 Down Down
still_open "Down in the open MByte list"
send_keys "$id" Return
still_open "Enter in the open MByte list"
# Five tabs on: the time's clear button, the seconds, the minutes, the
# audio's clear button, the audio list.
send_keys "$id" Tab Tab Tab Tab Tab alt+Down Down
still_open "Down in the open audio list"
send_keys "$id" Return
still_open "Enter in the open audio list"
click_control "$id" 114 105 50 14  # 計算
send_keys "$id" shift+Tab Return
wait_exit
grep -q $'^Size=700000\r$' "$ini" || fail "the size is not 700 MByte: $(cat "$ini")"
grep -q $'^Audio=320\r$' "$ini" || fail "the audio is not 320: $(cat "$ini")"
grep -q $'^Video=0\r$' "$ini" && fail "the video bitrate was not solved: $(cat "$ini")"
echo "ok: Down and Enter in the open lists take the highlighted items"

# 2. Escape in the open list puts the field back and closes only the list
#    (the KByte figure follows the field); Enter then ends the window.
write_settings "$ini" Audio=448 Time=7200 Size=4700000
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
send_keys "$id" Tab Tab alt+Down Down Down Escape
still_open "Escape in the open MByte list"
# The field shows 4700 again: Enter now ends the window and saves that size.
send_keys "$id" Return
wait_exit
grep -q $'^Size=4700000\r$' "$ini" || fail "the size is not back at 4700 MByte: $(cat "$ini")"
echo "ok: Escape in the open list restores the field and ends nothing"
