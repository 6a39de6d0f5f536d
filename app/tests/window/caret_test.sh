#!/usr/bin/env bash
# One caret and one selection on the built calculator's real window under a
# stock window manager: only the field with the focus paints its caret and
# its selection. A field without the focus looks, pixel for pixel, as it did
# at the start, when no field had a selection: after a Tab round, after a
# choice from a list, after the percent edit was disabled with its text
# selected, and while another window is active. The field that gets the
# focus back shows its selection again, and the focused field its caret.
# The screenshots are kept in <folder> when one is given.
# Usage: caret_test.sh <Vellumbrix.EXE> [folder]
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
keep=${2:-}
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools" "$WORK/shots"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
write_settings "$WORK/Tools/Vellumbrix.INI" Video=4000 Audio=192 Time=7200 Size=4700000

# The fields in dialog units (x y w h; a combo box's field is as high as an
# edit), and the check box.
declare -A field=(
  [kbyte]="44 11 34 14" [mbyte]="44 25 34 14" [seconds]="44 43 34 14"
  [minutes]="44 56 34 14" [audio]="44 87 34 14" [video]="44 107 34 14"
  [percent]="122 42 17 14"
)
hosei="107 23 64 18"
fields="kbyte mbyte seconds minutes audio video percent"

# Pixels of dialog units, as the view converts them (base units 7 x 13).
# The client area (183 x 129 units) lies `top` pixels below the window's
# top, under the caption the window draws.
px() { echo $((($1 * 7 + 2) / 4)); }
py() { echo $((($1 * 13 + 4) / 8)); }
top=0

# Clicks the centre of a control, then takes the pointer to the window's
# bottom left corner, where it hovers over nothing.
click_control() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove --window "$id" $(($(px "$x") + $(px "$w") / 2)) $((top + $(py "$y") + $(py "$h") / 2)) click 1
  sleep 0.3
  park
}
park() {
  xdotool mousemove --window "$id" 3 "$((top + $(py 129) - 3))"
  sleep 0.2
}

keys() {
  send_keys "$id" "$@"
  sleep 0.4
}

# A screenshot of the window: it must be the window's size.
shot() {
  local name=$1 geometry
  sleep 0.3
  import -window "$id" "$WORK/shots/$name.png" || fail "no screenshot of the window ($name)"
  geometry=$(identify -format '%wx%h' "$WORK/shots/$name.png")
  [ "$geometry" = "$(px 183)x$((top + $(py 129)))" ] || fail "the screenshot $name is $geometry, not the window"
  [ -z "$keep" ] || cp "$WORK/shots/$name.png" "$keep/caret-$name.png"
}

# The inside of a field (its frame left out) in a screenshot.
crop() {
  local shot=$1 name=$2 x y w h
  read -r x y w h <<<"${field[$name]}"
  convert "$WORK/shots/$shot.png" -crop \
    "$(($(px "$w") - 6))x$(($(py "$h") - 6))+$(($(px "$x") + 3))+$((top + $(py "$y") + 3))" +repage \
    "$WORK/$shot-$name.png"
  echo "$WORK/$shot-$name.png"
}

# How many pixels of a field differ between a screenshot and the start.
changed() {
  local count
  count=$(compare -metric AE "$(crop "$1" "$2")" "$(crop start "$2")" null: 2>&1 || true)
  [[ "$count" =~ ^[0-9]+$ ]] || fail "comparing $2 in $1: $count"
  echo "$count"
}

# Every field but those named after the screenshot paints as at the start.
unchanged_but() {
  local shot=$1 name count
  shift
  for name in $fields; do
    [[ " $* " == *" $name "* ]] && continue
    count=$(changed "$shot" "$name")
    [ "$count" = 0 ] || fail "$shot: the $name field without the focus paints a caret or a selection ($count pixels changed)"
  done
}

# The field shows its selection: most of its text is painted anew.
shows_selection() {
  local count
  count=$(changed "$1" "$2")
  [ "$count" -ge 100 ] || fail "$1: the $2 field with the focus shows no selection ($count pixels changed)"
}

# The field with the focus and no selection paints its caret: a few pixels
# change in one of a few screenshots (it may blink).
shows_caret() {
  local name=$1 count n keep=  # these screenshots are not kept
  for n in 1 2 3 4 5 6 7 8; do
    shot "caret$n"
    count=$(changed "caret$n" "$name")
    [ "$count" -gt 0 ] && [ "$count" -lt 100 ] && return 0
    sleep 0.1
  done
  fail "the $name field with the focus paints no caret (last $count pixels changed)"
}

start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
top=$(caption_height "$id" "$(py 129)")
park
shot start
# Every field is there at the start, with its text painted.
for name in $fields; do
  [ "$(identify -format '%k' "$(crop start "$name")")" -gt 2 ] || fail "the $name field shows no text at the start"
done

# The KByte edit clicked, then Tab round to 計算 (the percent edit is
# disabled): each field got the focus, its text selected, and lost it.
click_control "${field[kbyte]}"
keys $(tab_keys IDC_SIZE_KB IDC_CALC IDC_PER)
shot round
unchanged_but round
echo "ok: after a Tab round no field paints a caret or a selection"

# On round to the KByte edit (the check box, the size's clear button): its
# text is selected and shows so, and no other field shows anything.
keys $(tab_keys IDC_CALC IDC_SIZE_KB IDC_PER)
shot back
shows_selection back kbyte
unchanged_but back kbyte
echo "ok: the field that gets the focus shows its selection"

# Another window active: the calculator shows no selection at all; active
# again, the KByte edit shows the selection it kept.
xmessage -geometry +0+0 -name other "other" &
other_pid=$!
other=$(wait_window other)
xdotool windowactivate --sync "$other" 2>/dev/null || true
wait_active "$other"
shot inactive
unchanged_but inactive
xdotool windowactivate --sync "$id" 2>/dev/null || wmctrl -i -a "$id"
wait_active "$id"
kill "$other_pid" 2>/dev/null || true
park
shot active
shows_selection active kbyte
unchanged_but active kbyte
echo "ok: no selection shows while the window is inactive, and it comes back with the activation"

# The MByte list: opened, 4700 (the same figure) chosen with the keyboard;
# the field shows its selection while it has the focus, nothing once the
# video edit is clicked.
keys $(tab_keys IDC_SIZE_KB IDC_SIZE_MB) alt+Down Down Up Return
shot chosen
shows_selection chosen mbyte
unchanged_but chosen mbyte
click_control "${field[video]}"
shot after-list
unchanged_but after-list video
shows_caret video
echo "ok: after a choice from a list the combo box's field shows nothing without the focus"

# The percent edit enabled by the check box, its text selected by Tab;
# back on the check box, Space disables it again: it paints as disabled at
# the start, with no selection.
click_control "$hosei"
keys $(tab_keys IDC_HOSEI IDC_PER)
shot percent
shows_selection percent percent
keys shift+Tab space
shot disabled
unchanged_but disabled video
echo "ok: the disabled percent edit shows no selection"

keys Escape
wait_exit
