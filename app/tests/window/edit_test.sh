#!/usr/bin/env bash
# The edits in the built calculator's real window under a stock window
# manager: a paste through the desktop's clipboard is rejected as typing is
# (the focus ends in the offending edit), and the context menu, Ctrl+A and
# the double click work as on the platform.
# Usage: edit_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

command -v xclip >/dev/null || fail "xclip is missing (scripts/deps.sh installs it)"
start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
plan=(Video=5000 Audio=448 Time=6800 Size=4700000 Hosei=1)

# Clicks button `button` (1 left, 3 right) on a control, `count` times.
click_at() {
  local id=$1 button=$2 count=$3
  shift 3
  read -r px py <<<"$(control_point "$id" "$@")"
  xdotool mousemove --window "$id" "$px" "$py" click --repeat "$count" --delay 80 "$button"
}
size_kb=(44 11 34 14)
seconds=(44 43 34 14)
video=(44 107 34 14)

# Puts text on the desktop's clipboard (xclip serves it until another
# program takes the clipboard or the display ends).
clipboard() { printf '%s' "$1" | xclip -selection clipboard -i; }

# Answers the data exchange's rejection with Enter.
answer_rejection() {
  local box
  box=$(wait_window "Vellumbrix")
  send_keys "$box" Return
  wait_unmapped "$box"
}

# 1. "abc" pasted into KByte is rejected; a paste into the seconds is then
#    rejected for KByte again, and the focus is in KByte, as it is after
#    typing: the 1 typed next goes there, not into the seconds.
write_settings "$ini" "${plan[@]}"
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
clipboard abc
click_at "$id" 1 1 "${size_kb[@]}"
send_keys "$id" ctrl+a ctrl+v
answer_rejection
click_at "$id" 1 1 "${seconds[@]}"
send_keys "$id" ctrl+v
answer_rejection
send_keys "$id" 1 Return
wait_exit
expect_values "$ini" Video=5000 Audio=448 Time=6800 Size=14700000 Hosei=1 Per=3
echo "ok: a rejected paste leaves the focus in the offending edit"

# 2. The context menu of the video edit: a right-click, then its access key
#    A selects the whole text, which a typed 7 replaces; Shift+F10, then C,
#    copies it, and Ctrl+V in the seconds pastes it over their text, which
#    Ctrl+A selected.
write_settings "$ini" "${plan[@]}"
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
click_at "$id" 3 1 "${video[@]}"
send_keys "$id" a 7
send_keys "$id" ctrl+a shift+F10
wait_popup "$id"
send_keys "$id" c
click_at "$id" 1 1 "${seconds[@]}"
send_keys "$id" ctrl+a ctrl+v Return
wait_exit
expect_values "$ini" Video=7 Audio=448 Time=7 Size=4700000 Hosei=1 Per=3
echo "ok: the context menu selects and copies, Ctrl+A and Ctrl+V paste"

# 3. A double click selects the word under the pointer, which a typed 9
#    replaces; Ctrl+Z undoes that, Ctrl+Z again redoes it, and the context
#    menu from the Menu key undoes it again with its access key U.
write_settings "$ini" "${plan[@]}"
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
click_at "$id" 1 2 "${video[@]}"
send_keys "$id" 9 ctrl+z ctrl+z
send_keys "$id" Menu
wait_popup "$id"
send_keys "$id" u 1 Return
wait_exit
expect_values "$ini" Video=1 Audio=448 Time=6800 Size=4700000 Hosei=1 Per=3
echo "ok: a double click selects the word, Ctrl+Z undoes and redoes, the Menu key's menu undoes"
