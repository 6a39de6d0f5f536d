#!/usr/bin/env bash
# What the windows allow under a stock window manager, beside a window that
# allows everything (a plain resizable X client): the main window, the about
# box and a message box have a caption, a system menu and a close box, no
# maximize box and no sizing border (their Motif hints); the window manager
# offers neither resizing nor maximizing (_NET_WM_ALLOWED_ACTIONS), draws no
# resize handle, and a click on its maximize button does nothing, where the
# other window's maximizes it. The stock window manager offers minimizing and
# full screen to every dialog whatever its hints say, keeps its minimize
# button, and draws the maximize button it has disabled as it draws a live
# one: a window made full screen all the same leaves that state at once,
# keeping its size and its frame, and the about box or a message box
# minimized (which takes the main window with it) comes back at once, the
# main window with it. The title bars are kept in one screenshot,
# <screenshot.png>, for people to look at: the other window's first, then
# the main window's, the about box's and the message box's.
# Usage: decorations_test.sh <Vellumbrix.EXE> <screenshot.png>
source "$(dirname "$0")/xvfb.sh"
exe=$1
shot=$2
title="Vellumbrix for making DVD"
about="Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"

# Motif hints: functions and decorations flagged; moving and closing only;
# border, title and menu only.
motif_expected="0x3, 0x24, 0x1a, 0x0, 0x0"

# The stock theme's title bar buttons sit 16 px apart from the frame's right
# edge: the close button first, then maximize, then minimize. The other
# window's buttons check these places.
button_step=16
close_button=1
maximize_button=2
minimize_button=3

allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/^[^=]*= //p'; }
has_action() { case " $(allowed_actions "$1")," in *"_NET_WM_ACTION_$2,"*) return 0 ;; esac; return 1; }

# The frame of a window: its extents (FRAME_LEFT, FRAME_RIGHT, FRAME_TOP,
# FRAME_BOTTOM) and its outer box (FRAME_X, FRAME_Y, FRAME_W, FRAME_H).
frame_of() {
  local id=$1 x y w h
  read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM < <(xprop -id "$id" _NET_FRAME_EXTENTS |
    sed -n 's/^[^=]*= //p' | tr -d ,)
  [ -n "$FRAME_BOTTOM" ] || fail "window $id has no frame extents"
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
  FRAME_X=$((x - FRAME_LEFT))
  FRAME_Y=$((y - FRAME_TOP))
  FRAME_W=$((w + FRAME_LEFT + FRAME_RIGHT))
  FRAME_H=$((h + FRAME_TOP + FRAME_BOTTOM))
}
frame_box() { frame_of "$1"; echo "$FRAME_X $FRAME_Y $FRAME_W $FRAME_H"; }

# Title bar button `k` (1 = the rightmost) of a window: its picture into a
# file, or a click on it.
button_picture() {
  frame_of "$1"
  import -window root -crop "$((button_step - 2))x$((FRAME_TOP - 4))+$((FRAME_X + FRAME_W - $2 * button_step))+$((FRAME_Y + 2))" +repage "$3"
}
click_button() {
  frame_of "$1"
  xdotool mousemove $((FRAME_X + FRAME_W - $2 * button_step + 6)) $((FRAME_Y + FRAME_TOP / 2)) click 1
  sleep 0.3
  xdotool mousemove 1020 760
}

# Whether two pictures are the same, pixel for pixel.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Appends a window's title bar (the whole frame's width) to the screenshot.
keep_title() {
  local id=$1 part=$WORK/part-$1.png
  frame_of "$id"
  import -window root -crop "${FRAME_W}x${FRAME_TOP}+$FRAME_X+$FRAME_Y" +repage "$part"
  if [ -f "$shot" ]; then convert "$shot" "$part" -gravity West -background black -append +repage "$shot"; else cp "$part" "$shot"; fi
}

# Checks one window of the program's, active: its hints, the actions the
# window manager derives, its frame and its title bar's buttons.
check_window() {
  local what=$1 id=$2 motif actions before state
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p')
  [ "$motif" = "$motif_expected" ] ||
    fail "$what: Motif hints '$motif', not '$motif_expected' (move and close only)"
  actions=$(allowed_actions "$id")
  for action in CLOSE MOVE; do
    has_action "$id" "$action" || fail "$what: no $action in $actions"
  done
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    has_action "$id" "$action" && fail "$what: the window manager offers $action"
  done
  echo "ok: $what: Motif hints $motif; allowed: ${actions//_NET_WM_ACTION_/}"

  frame_of "$id"
  [ "$FRAME_BOTTOM" = "$FRAME_LEFT" ] ||
    fail "$what: the frame's bottom is $FRAME_BOTTOM px, its sides $FRAME_LEFT (a resize handle)"
  echo "ok: $what: no resize handle (frame $FRAME_LEFT, $FRAME_RIGHT, $FRAME_TOP, $FRAME_BOTTOM)"

  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  wait_active "$id"
  keep_title "$id"
  button_picture "$id" "$close_button" "$WORK/close.png"
  same_picture "$WORK/close.png" "$WORK/other-close.png" ||
    fail "$what: no close button where the other window has it"
  button_picture "$id" "$maximize_button" "$WORK/maximize.png"
  same_picture "$WORK/maximize.png" "$WORK/other-maximize.png" &&
    echo "note: $what: the window manager draws its disabled maximize button as a live one"
  before=$(frame_box "$id")
  click_button "$id" "$maximize_button"
  state=$(xprop -id "$id" _NET_WM_STATE)
  case "$state" in *MAXIMIZED*) fail "$what: a click on the maximize button maximized it ($state)" ;; esac
  [ "$(frame_box "$id")" = "$before" ] || fail "$what: the maximize button moved the frame to $(frame_box "$id")"
  echo "ok: $what: a close button; a click on the maximize button does nothing"
}

# The window manager makes the window full screen: the window leaves that
# state at once and has its size and its frame again.
check_no_full_screen() {
  local what=$1 id=$2 before after state
  frame_of "$id"
  before="$FRAME_X $FRAME_Y $FRAME_W $FRAME_H"
  wmctrl -i -r "$id" -b add,fullscreen
  for _ in $(seq 40); do
    sleep 0.05
    state=$(xprop -id "$id" _NET_WM_STATE)
    frame_of "$id"
    after="$FRAME_X $FRAME_Y $FRAME_W $FRAME_H"
    case "$state" in *FULLSCREEN*) ;; *) [ "$after" = "$before" ] && break ;; esac
  done
  case "$state" in *FULLSCREEN*) fail "$what stays full screen ($state)" ;; esac
  [ "$after" = "$before" ] || fail "$what: frame $after after full screen, $before before"
  echo "ok: $what leaves full screen at once, its frame as before ($after)"
}

# Waits until both windows are mapped again; fails with their states.
wait_both_shown() {
  local what=$1 first=$2 second=$3 state=
  for _ in $(seq 100); do
    state="$(xwininfo -id "$first" | grep -o 'IsViewable' || true) $(xwininfo -id "$second" | grep -o 'IsViewable' || true)"
    [ "$state" = "IsViewable IsViewable" ] && return 0
    sleep 0.05
  done
  fail "after $what: main window $(xwininfo -id "$first" | grep 'Map State'), box $(xwininfo -id "$second" | grep 'Map State')"
}

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
rm -f "$shot"

# The window that allows everything, for comparison: the window manager
# offers it all, draws its resize handle, and all its buttons light up.
xmessage -name everything -geometry +10+10 "A window that allows everything" 2>/dev/null &
other_pid=$!
other=$(xdotool search --sync --onlyvisible --name '^everything$' | head -n1)
wait_until "the window manager did not take the other window" is_managed "$other"
for action in MINIMIZE MAXIMIZE_HORZ RESIZE FULLSCREEN; do
  has_action "$other" "$action" || fail "the other window: no $action in $(allowed_actions "$other")"
done
frame_of "$other"
[ "$FRAME_BOTTOM" -gt "$FRAME_LEFT" ] ||
  fail "the other window: frame bottom $FRAME_BOTTOM, sides $FRAME_LEFT (no resize handle)"
xdotool windowactivate --sync "$other"
wait_active "$other"
keep_title "$other"
button_picture "$other" "$close_button" "$WORK/other-close.png"
button_picture "$other" "$maximize_button" "$WORK/other-maximize.png"
click_button "$other" "$maximize_button"
case "$(xprop -id "$other" _NET_WM_STATE)" in
  *MAXIMIZED_VERT*) ;;
  *) fail "the other window: a click where its maximize button should be did not maximize it" ;;
esac
wmctrl -i -r "$other" -b remove,maximized_vert,maximized_horz
echo "ok: the other window: everything allowed, a resize handle, a live maximize button"

start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
wait_active "$id"
check_window "the main window" "$id"
check_no_full_screen "the main window" "$id"

# The about box, from the system menu (a right-click on the background).
xdotool mousemove --window "$id" 4 4 click 3
wait_popup "$id"
xdotool key --clearmodifiers a
box=$(wait_window "$about")
wait_active "$box"
check_window "the about box" "$box"
check_no_full_screen "the about box" "$box"
# Its minimize button, clicked: the box and the main window come back.
click_button "$box" "$minimize_button"
wait_both_shown "a click on the about box's minimize button" "$id" "$box"
echo "ok: the about box minimized comes back, the main window with it"
# Its close button closes it.
click_button "$box" "$close_button"
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^${about}\$" >/dev/null 2>&1 || break
  sleep 0.05
done
xdotool search --onlyvisible --name "^${about}\$" >/dev/null 2>&1 && fail "a click on the about box's close button left it open"
echo "ok: the about box's close button closes it"

# A message box: the KByte edit emptied and Enter.
send_keys "$id" Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
  BackSpace BackSpace Return
msg=$(wait_window "Vellumbrix")
wait_active "$msg"
check_window "the message box" "$msg"
check_no_full_screen "the message box" "$msg"
echo "ok: the title bars are kept in $shot"

# The window manager minimizes the message box (and, its owner being the
# main window, the main window too): both come back.
xdotool windowminimize "$msg"
wait_both_shown "the window manager minimized the message box" "$id" "$msg"
echo "ok: a minimized message box comes back, the main window with it"
send_keys "$msg" Return
wait_unmapped "$msg"
send_keys "$id" Escape
wait_exit
kill "$other_pid" 2>/dev/null || true
