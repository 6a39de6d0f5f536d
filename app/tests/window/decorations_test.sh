#!/usr/bin/env bash
# What the window manager is told the windows allow, under a stock window
# manager: the main window, the about box and a message box have a caption,
# a system menu and a close box, no minimize or maximize box and no sizing
# border (their Motif hints), and the window manager offers neither resizing
# nor maximizing (_NET_WM_ALLOWED_ACTIONS). The stock window manager offers
# minimizing and full screen to every dialog whatever its hints say, and
# draws minimize and maximize buttons (the latter doing nothing): the frames
# are kept in one screenshot, <screenshot.png>, for people to look at. A message box minimized by the
# window manager (which takes its owner with it) comes back at once, the
# main window with it.
# Usage: decorations_test.sh <Vellumbrix.EXE> <screenshot.png>
source "$(dirname "$0")/xvfb.sh"
exe=$1
shot=$2
title="Vellumbrix for making DVD"
about="Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"

# Motif hints: functions and decorations flagged; moving and closing only;
# border, title and menu only.
motif_expected="0x3, 0x24, 0x1a, 0x0, 0x0"

# Checks one window's hints and the actions the window manager derives.
check_window() {
  local what=$1 id=$2 motif actions
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p')
  [ "$motif" = "$motif_expected" ] ||
    fail "$what: Motif hints '$motif', not '$motif_expected' (move and close only)"
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | sed -n 's/^[^=]*= //p')
  for action in CLOSE MOVE; do
    case " $actions," in *"_NET_WM_ACTION_$action,"*) ;; *) fail "$what: no $action in $actions" ;; esac
  done
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    case " $actions," in *"_NET_WM_ACTION_$action,"*) fail "$what: the window manager offers $action" ;; esac
  done
  echo "ok: $what: Motif hints $motif; allowed: ${actions//_NET_WM_ACTION_/}"
}

# Appends the frame of a window (with a margin) to the screenshot.
keep_frame() {
  local id=$1 x y w h part=$WORK/part-$1.png
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
  import -window root -crop "$((w + 8))x40+$((x - 4))+$((y - 26))" +repage "$part"
  if [ -f "$shot" ]; then convert "$shot" "$part" -append "$shot"; else cp "$part" "$shot"; fi
}

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
rm -f "$shot"

start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
wait_active "$id"
check_window "the main window" "$id"
keep_frame "$id"

# The about box, from the system menu (a right-click on the background).
xdotool mousemove --window "$id" 4 4 click 3
wait_popup "$id"
xdotool key --clearmodifiers a
box=$(wait_window "$about")
wait_active "$box"
check_window "the about box" "$box"
keep_frame "$box"
send_keys "$box" Escape
wait_unmapped "$box"

# A message box: the KByte edit emptied and Enter.
send_keys "$id" Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
  BackSpace BackSpace Return
msg=$(wait_window "Vellumbrix")
wait_active "$msg"
check_window "the message box" "$msg"
keep_frame "$msg"
echo "ok: the frames are kept in $shot"

# The window manager minimizes the message box (and, its owner being the
# main window, the main window too): both come back.
xdotool windowminimize "$msg"
state=
for _ in $(seq 100); do
  state="$(xwininfo -id "$id" | grep -o 'IsViewable' || true) $(xwininfo -id "$msg" | grep -o 'IsViewable' || true)"
  [ "$state" = "IsViewable IsViewable" ] && break
  sleep 0.05
done
[ "$state" = "IsViewable IsViewable" ] ||
  fail "after the window manager minimized the message box: main window $(xwininfo -id "$id" | grep 'Map State'), box $(xwininfo -id "$msg" | grep 'Map State')"
echo "ok: a minimized message box comes back, the main window with it"
send_keys "$msg" Return
wait_unmapped "$msg"
send_keys "$id" Escape
wait_exit
