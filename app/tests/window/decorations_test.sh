#!/usr/bin/env bash
# The decorations of the main window, the about box and a message box under
# a stock window manager. The window manager draws a minimize button on
# every framed window whatever its Motif hints say, so each window draws
# its own caption and asks for no decorations: the window manager frames it
# with nothing (no title bar, no buttons, no border: _NET_FRAME_EXTENTS all
# 0, its frame window the client's size), and offers moving and closing but
# neither resizing nor maximizing (_NET_WM_ALLOWED_ACTIONS). The caption
# shows the title (the main window's also its icon) and a close box, and
# nothing where a frame's minimize and maximize buttons would be; it is
# drawn active or inactive with its window. A click on the close box closes
# the window, a drag on the caption moves it (the window manager's move), a
# click beside the close box does nothing, a right-click opens the system
# menu. A window made full screen all the same leaves that state at once,
# and the about box or a message box minimized (which takes the main window
# with it) comes back at once, the main window with it. The windows are kept
# in one screenshot, <screenshot.png>, for people to look at: the main
# window, the about box and the message box, each with the screen around it.
# Usage: decorations_test.sh <Vellumbrix.EXE> <screenshot.png>
source "$(dirname "$0")/xvfb.sh"
exe=$1
shot=$2
title="Vellumbrix for making DVD"
about="Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"

# Motif hints: functions and decorations flagged; moving and closing only;
# no decorations.
motif_expected="0x3, 0x24, 0x0, 0x0, 0x0"
# The style's caption colours: active (the palette's highlight) and inactive.
active_colour="#308CC6"

allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/^[^=]*= //p'; }
has_action() { case " $(allowed_actions "$1")," in *"_NET_WM_ACTION_$2,"*) return 0 ;; esac; return 1; }

# A window's place and size on the screen: "x y width height".
box_of() {
  local info
  info=$(xwininfo -id "$1")
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info")"
}

# The colour of one pixel of a picture, as #RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | sed 's/^/#/; s/^\(#......\).*/\1/'; }

# The columns of one row of a picture that are not `colour`, one a line.
ink_columns() {
  convert "$1" -crop "x1+0+$2" +repage txt:- |
    awk -v c="$3" 'NR > 1 && toupper($3) != toupper(c) { split($1, p, ","); print p[1] }'
}

# Reads a window's caption from a picture of the window (active): its height
# (CAPTION_H, the rows whose left edge has the active caption's colour), the
# close box's columns (CLOSE_L, CLOSE_R: the ink nearest the right edge in
# the caption's middle row), and the rightmost ink left of the close box in
# any of the caption's rows (INK_R: the title's end).
read_caption() {
  local picture=$1 width y row
  width=$(identify -format '%w' "$picture")
  CAPTION_H=0
  while [ "$(pixel "$picture" 1 "$CAPTION_H")" = "$active_colour" ]; do CAPTION_H=$((CAPTION_H + 1)); done
  CLOSE_R=-1 CLOSE_L=-1 INK_R=-1
  [ "$CAPTION_H" -gt 0 ] || return 0
  # The close box: the last run of ink in the middle row.
  mapfile -t row < <(ink_columns "$picture" $((CAPTION_H / 2)) "$active_colour")
  [ "${#row[@]}" -gt 0 ] || return 0
  CLOSE_R=${row[-1]}
  CLOSE_L=$CLOSE_R
  for ((i = ${#row[@]} - 2; i >= 0; i--)); do
    [ "${row[$i]}" -eq $((CLOSE_L - 1)) ] || break
    CLOSE_L=${row[$i]}
  done
  for ((y = 1; y < CAPTION_H - 1; y++)); do
    while read -r x; do
      [ "$x" -lt "$CLOSE_L" ] && [ "$x" -gt "$INK_R" ] && INK_R=$x
    done < <(ink_columns "$picture" "$y" "$active_colour" | awk -v l="$CLOSE_L" '$1 < l - 1')
  done
  return 0
}

# Appends a window with 12 px of the screen around it to the screenshot.
keep_window() {
  local x y w h part=$WORK/part-$1.png
  read -r x y w h < <(box_of "$1")
  import -window root -crop "$((w + 24))x$((h + 24))+$((x - 12))+$((y - 12))" +repage "$part"
  if [ -f "$shot" ]; then
    convert "$shot" "$part" -gravity West -background gray50 -append +repage "$shot"
  else
    cp "$part" "$shot"
  fi
}

# Drags a window by its caption (from a point of the title) by dx, dy in
# steps, and checks that it moved by as much.
check_drag() {
  local what=$1 id=$2 dx=$3 dy=$4 x y w h x1 y1
  read -r x y w h < <(box_of "$id")
  xdotool mousemove $((x + CAPTION_H + 10)) $((y + CAPTION_H / 2)) mousedown 1
  sleep 0.2
  xdotool mousemove_relative --sync -- $((dx / 2)) $((dy / 2))
  sleep 0.1
  xdotool mousemove_relative --sync -- $((dx - dx / 2)) $((dy - dy / 2))
  sleep 0.2
  xdotool mouseup 1
  for _ in $(seq 40); do
    read -r x1 y1 _ < <(box_of "$id")
    [ "$x1 $y1" = "$((x + dx)) $((y + dy))" ] && break
    sleep 0.05
  done
  [ "$x1 $y1" = "$((x + dx)) $((y + dy))" ] ||
    fail "$what: a drag on the caption by $dx,$dy took it from $x,$y to $x1,$y1"
  echo "ok: $what: a drag on the caption moves it ($x,$y -> $x1,$y1)"
}

# Checks one window of the program's, active: its hints, the actions the
# window manager derives, the frame it gives it, the caption the window
# draws, and a click beside its close box. `icon` says whether the caption
# shows an icon.
check_window() {
  local what=$1 id=$2 icon=$3 motif actions extents parent x y w h before state picture
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p')
  [ "$motif" = "$motif_expected" ] ||
    fail "$what: Motif hints '$motif', not '$motif_expected' (move and close, no decorations)"
  actions=$(allowed_actions "$id")
  for action in CLOSE MOVE; do
    has_action "$id" "$action" || fail "$what: no $action in $actions"
  done
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    has_action "$id" "$action" && fail "$what: the window manager offers $action"
  done
  echo "ok: $what: Motif hints $motif; allowed: ${actions//_NET_WM_ACTION_/}"

  # No frame: no extents, and the window manager's frame window (the
  # client's parent, where it draws its decorations) no larger than the
  # client.
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/^[^=]*= //p')
  [ "$extents" = "0, 0, 0, 0" ] || fail "$what: frame extents '$extents', not none"
  parent=$(xwininfo -id "$id" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$parent" ] && [ "$parent" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ] ||
    fail "$what: the window manager did not frame it"
  read -r x y w h < <(box_of "$id")
  [ "$(box_of "$parent")" = "$x $y $w $h" ] ||
    fail "$what: the window manager's frame is $(box_of "$parent"), the window $x $y $w $h"
  echo "ok: $what: the window manager draws no frame (extents $extents, frame = window ${w}x$h+$x+$y)"

  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  wait_active "$id"
  sleep 0.3
  picture=$WORK/window-$id.png
  import -window "$id" "$picture"
  read_caption "$picture"
  [ "$CAPTION_H" -ge 16 ] && [ "$CAPTION_H" -le 40 ] ||
    fail "$what: no active caption at the window's top (${CAPTION_H} rows of $active_colour)"
  local side=$((CLOSE_R - CLOSE_L + 1))
  [ "$CLOSE_R" -ge $((w - 8)) ] && [ "$side" -ge $((CAPTION_H / 2)) ] && [ "$side" -le "$CAPTION_H" ] ||
    fail "$what: no close box at the caption's right end (ink $CLOSE_L..$CLOSE_R of $w)"
  # The title's ink, and nothing between it and the close box where a
  # minimize and a maximize button would be.
  [ "$INK_R" -gt $((w / 5)) ] || fail "$what: no title in the caption (ink ends at $INK_R)"
  [ $((CLOSE_L - INK_R)) -gt $((2 * side)) ] ||
    fail "$what: ink at $INK_R, $((CLOSE_L - INK_R)) px left of the close box: a button beside it?"
  # The icon, left of the title: pixels darker than the caption (the
  # title's are between the caption's colour and white).
  local icon_ink
  icon_ink=$(convert "$picture" -crop "16x16+4+$(((CAPTION_H - 16) / 2))" +repage \
    -colorspace gray -threshold 35% -format '%[fx:round(w*h*(1-mean))]' info:)
  if [ "$icon" = icon ]; then
    [ "$icon_ink" -ge 10 ] || fail "$what: no icon at the caption's left ($icon_ink dark pixels)"
  else
    [ "$icon_ink" = 0 ] || fail "$what: a picture at the caption's left ($icon_ink dark pixels)"
  fi
  echo "ok: $what: its caption, ${CAPTION_H} px: ${icon/noicon/no icon}, the title to $INK_R, a close box at $CLOSE_L..$CLOSE_R"
  keep_window "$id"

  # A click where a frame's maximize button would be, left of the close box:
  # the window stays as it is.
  before=$(box_of "$id")
  xdotool mousemove $((x + CLOSE_L - side - side / 2)) $((y + CAPTION_H / 2)) click 1
  sleep 0.3
  xdotool mousemove 1020 760
  state=$(xprop -id "$id" _NET_WM_STATE)
  case "$state" in *MAXIMIZED* | *HIDDEN* | *FULLSCREEN*) fail "$what: a click beside the close box: $state" ;; esac
  [ "$(box_of "$id")" = "$before" ] || fail "$what: a click beside the close box moved it to $(box_of "$id")"
  is_viewable "$id" || fail "$what: a click beside the close box hid it"
  echo "ok: $what: a click beside the close box does nothing"
}

# A click on the close box of a window checked by check_window.
click_close_box() {
  local x y
  read -r x y _ < <(box_of "$1")
  xdotool mousemove $((x + (CLOSE_L + CLOSE_R) / 2)) $((y + CAPTION_H / 2)) click 1
  sleep 0.2
  xdotool mousemove 1020 760
}

# The window manager makes the window full screen: the window leaves that
# state at once and has its place and size again.
check_no_full_screen() {
  local what=$1 id=$2 before after state
  before=$(box_of "$id")
  wmctrl -i -r "$id" -b add,fullscreen
  for _ in $(seq 40); do
    sleep 0.05
    state=$(xprop -id "$id" _NET_WM_STATE)
    after=$(box_of "$id")
    case "$state" in *FULLSCREEN*) ;; *) [ "$after" = "$before" ] && break ;; esac
  done
  case "$state" in *FULLSCREEN*) fail "$what stays full screen ($state)" ;; esac
  [ "$after" = "$before" ] || fail "$what: at $after after full screen, $before before"
  echo "ok: $what leaves full screen at once, as before ($after)"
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

# Whether the caption of window `id` is drawn as inactive.
caption_colour() {
  import -window "$1" "$WORK/colour.png"
  pixel "$WORK/colour.png" 1 1
}
caption_inactive() { [ "$(caption_colour "$1")" != "$active_colour" ]; }
caption_active() { [ "$(caption_colour "$1")" = "$active_colour" ]; }

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
rm -f "$shot"

start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
wait_active "$id"
check_window "the main window" "$id" icon
main_close_l=$CLOSE_L main_close_r=$CLOSE_R main_caption_h=$CAPTION_H
check_no_full_screen "the main window" "$id"
check_drag "the main window" "$id" -60 -40

# A right-click on the caption opens the system menu; A opens the about
# box, and the main window's caption turns inactive.
read -r mx my _ < <(box_of "$id")
xdotool mousemove $((mx + main_caption_h + 30)) $((my + main_caption_h / 2)) click 3
wait_popup "$id"
xdotool key --clearmodifiers a
box=$(wait_window "$about")
wait_active "$box"
wait_until "the main window's caption stays active beside the about box" caption_inactive "$id"
echo "ok: a right-click on the caption opens the system menu; the owner's caption turns inactive"
check_window "the about box" "$box" noicon
check_no_full_screen "the about box" "$box"
check_drag "the about box" "$box" 50 30
# The window manager minimizes it: the box and the main window come back.
xdotool windowminimize "$box"
wait_both_shown "the window manager minimized the about box" "$id" "$box"
echo "ok: the about box minimized comes back, the main window with it"
# Its close box closes it, and the main window's caption is active again.
xdotool windowactivate --sync "$box" 2>/dev/null || true
wait_active "$box"
click_close_box "$box"
wait_unmapped "$box"
wait_active "$id"
wait_until "the main window's caption stays inactive" caption_active "$id"
echo "ok: the about box's close box closes it"

# A message box: the KByte edit emptied and Enter.
send_keys "$id" Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
  BackSpace BackSpace Return
msg=$(wait_window "Vellumbrix")
wait_active "$msg"
check_window "the message box" "$msg" noicon
check_no_full_screen "the message box" "$msg"
check_drag "the message box" "$msg" -30 50
# The window manager minimizes the message box (and, its owner being the
# main window, the main window too): both come back.
xdotool windowminimize "$msg"
wait_both_shown "the window manager minimized the message box" "$id" "$msg"
echo "ok: a minimized message box comes back, the main window with it"
xdotool windowactivate --sync "$msg" 2>/dev/null || true
wait_active "$msg"
click_close_box "$msg"
wait_unmapped "$msg"
echo "ok: the message box's close box closes it"
echo "ok: the windows are kept in $shot"

# The main window's close box ends the program.
wait_active "$id"
CLOSE_L=$main_close_l CLOSE_R=$main_close_r CAPTION_H=$main_caption_h
click_close_box "$id"
wait_exit
[ "$APP_STATUS" = 0 ] || fail "the program ended with $APP_STATUS after its close box"
echo "ok: the main window's close box ends the program"
