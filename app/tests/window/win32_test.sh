#!/usr/bin/env bash
# The Windows build: its icon and version resource, then under Wine in a
# real X window: the program starts with its caption, the template's size in
# the dialog units of the platform's font and the template's controls; a journey ends
# with the platform's profile functions writing Vellumbrix.INI beside the
# executable; the next start shows the saved values, the system menu's entry
# opens the about box, a text that is not a number is refused with the
# program's message, and F1 opens the platform's help viewer (or, when it
# cannot start, the program's message).
# Usage: win32_test.sh <Vellumbrix.EXE> <inspect.exe> <Wine prefix>
set -euo pipefail
exe=$1
export WINE_INSPECT=$2
prefix=$3
here=$(dirname "$0")
source "$here/xvfb.sh"
source "$here/wine.sh"
source "$here/values.sh"

# The executable's own resources, as the resource compiler reads them back:
# the Japanese icon 128 and the version resource's strings.
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
for line in 'LANGUAGE 17, 1' '128 14 /\* RT_GROUP_ICON \*/' ' FILEVERSION 1, 1, 0, 0' \
            ' PRODUCTVERSION 1, 1, 0, 0' 'BLOCK "041104b0"' \
            'VALUE "Comments", L"DVD\\x4f5c\\x6210\\x306e\\x305f\\x3081\\x306e\\x8a08\\x7b97\\x6a5f"' \
            'VALUE "CompanyName", ""' 'VALUE "FileDescription", "Vellumbrix for making DVD"' \
            'VALUE "FileVersion", "1, 1, 0, 0"' 'VALUE "InternalName", "Vellumbrix"' \
            'VALUE "LegalTrademarks", ""' 'VALUE "OriginalFilename", "Vellumbrix.EXE"' \
            'VALUE "PrivateBuild", ""' 'VALUE "ProductName", "Vellumbrix"' \
            'VALUE "ProductVersion", "1, 1, 0, 0"' 'VALUE "SpecialBuild", ""' \
            'VALUE "Translation", 0x411, 1200'; do
  grep -q -E "^ *${line}\$" <<<"$resources" || fail "the resources have no '$line'"
done
grep -q -E '^ *VALUE "LegalCopyright", "[^"]+"$' <<<"$resources" || fail "no legal notice"

start_xvfb
start_wm stock
start_wine "$prefix"

title='Vellumbrix for making DVD'
mkdir -p "$WORK/app"
cp "$exe" "$WORK/app/Vellumbrix.EXE"

# The template's 183 x 129 dialog units under the platform's font.
units=$(inspect --units 'ＭＳ Ｐゴシック' 9 183 129)
expected_size=$(field "$units" rect)
echo "dialog units: $units"

start_app wine "$WORK/app/Vellumbrix.EXE"
window=$(wait_window "$title")

size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = "$expected_size" ] || fail "the window is $size, the dialog units give $expected_size"

lines=$(inspect --title "$title")
dialog=$(grep '^dialog ' <<<"$lines")
[ "$(field "$dialog" client)" = "$expected_size" ] || fail "client area: $dialog"
[ "$(field "$dialog" caption)" = "\"$title\"" ] || fail "caption: $dialog"
controls=$(grep '^control ' <<<"$lines")
template=$("$VELLUMBRIX_UI_FACTS" controls) || fail "ui_facts controls"
[ "$(wc -l <<<"$controls")" -eq "$(wc -l <<<"$template")" ] ||
  fail "$(wc -l <<<"$controls") controls, the template has $(wc -l <<<"$template"): $controls"

# Each control's identifier, class, text (code page 932; an edit's or a
# combo box's is the value the first data exchange puts in, not compared
# here), enabling and visibility, in template order, against the template.
# With the overhead off, its percentage and the label after it are disabled.
# (The time text too is the data exchange's.)
values=" $(awk -F'\t' '$3 == "Edit" || $3 == "ComboBox" || $1 == "IDC_TIME_TEXT" { printf "%s ", $2 }' <<<"$template")"
got=$(while read -r line; do
  id=$(field "$line" id) text=$(field "$line" cp932)
  [[ $values == *" $id "* ]] && text=value
  echo "$id $(field "$line" class) $text $(field "$line" enabled)$(field "$line" visible)"
done <<<"$controls")
expected=$(while IFS=$'\t' read -r name id class visible _ hex _; do
  [[ $values == *" $id "* ]] && hex=value
  [ "$hex" = - ] && hex=
  enabled=1
  case $name in IDC_PER | IDC_PER_LABEL) enabled=0 ;; esac
  echo "$id $class $hex $enabled$visible"
done <<<"$template")
if [ "$got" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$got") >&2 || true
  fail "the controls differ from the template"
fi
items=$("$VELLUMBRIX_UI_FACTS" items) || fail "ui_facts items"
while IFS=$'\t' read -r name id _; do
  count=$(grep -c "^$name"$'\t' <<<"$items" || true)
  [ "$count" = 0 ] && continue
  grep -q -E "id=$id .* items=$count( |$)" <<<"$controls" || fail "$name has not its $count items: $controls"
done <<<"$template"

# A journey: seconds, size and video typed digit by digit (each edit holds
# "0" first), the overhead switched on, then Enter.
type_into() {
  local id=$1 digits=$2
  click_control "$window" "$title" "$id"
  xdotool key --clearmodifiers End BackSpace
  xdotool type --delay 30 "$digits"
}
xdotool windowactivate --sync "$window" 2>/dev/null || true
type_into 1004 7200
type_into 1011 4700000
type_into 1000 4000
click_control "$window" "$title" 1014
wait_controls "$title" 'id=1012 .* cp932=313230 ' 'id=1013 .* cp932=328E9E8AD43095AA309562 ' \
  'id=1009 .* cp932=34373030 ' 'id=1014 .* check=1 ' 'id=1015 .* enabled=1 '
send_keys "$window" Return
wait_exit
expect_settings "$WORK/app/Vellumbrix.INI" Video=4000 Time=7200 Size=4700000 Hosei=1

# The next start reads them back; the system menu's entry opens the about
# box; a text that is not a number is refused; F1 asks the platform's help viewer for Vellumbrix.HLP (which does not
# exist: the viewer says so in its own box).
start_app wine "$WORK/app/Vellumbrix.EXE"
window=$(wait_window "$title")
wait_controls "$title" 'id=1000 .* cp932=34303030 ' 'id=1004 .* cp932=37323030 ' \
  'id=1014 .* check=1 '
# The system menu ends with the about box's entry: opened as Alt+Space
# opens it (the desktop keeps Alt+Space), Up wraps round to the last entry.
# The box opens centred over the main window.
inspect --system-menu "$title" || fail "no system menu"
sleep 0.5
xdotool key --delay 100 Up Return
about_title='Vellumbrixのﾊﾞｰｼﾞｮﾝ情報'
about=$(wait_window "$about_title")
# Centred over the main window (both have the same caption and frame).
centre() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print 2 * x + w, 2 * y + h }'
}
read -r main_x main_y <<<"$(centre "$window")"
read -r about_x about_y <<<"$(centre "$about")"
if [ $((main_x - about_x)) -gt 2 ] || [ $((about_x - main_x)) -gt 2 ] ||
   [ $((main_y - about_y)) -gt 2 ] || [ $((about_y - main_y)) -gt 2 ]; then
  fail "the about box is not centred over the main window: $(xwininfo -id "$about")"
fi
lines=$(inspect --title "$about_title")
[ "$(grep -c '^control ' <<<"$lines")" -eq 5 ] || fail "the about box: $lines"
grep -q -E '^control .* id=1 class=Button text="OK" .* focus=1 ' <<<"$lines" ||
  fail "the about box's OK button: $lines"
grep -q -E '^control .* text="DVD作成のための計算機 1.1.0" ' <<<"$lines" ||
  fail "the about box's description: $lines"
# (The dialog manager disables the owner once the box is up, as the modal
# loop starts: a moment after the box shows.)
main_disabled() { grep -q -E '^dialog .* enabled=0 ' <<<"$(inspect --title "$title")"; }
wait_until "the main window takes input while the about box is open" main_disabled
send_keys "$about" Return
for _ in $(seq 100); do
  inspect --title "$about_title" >/dev/null || break
  sleep 0.1
done
inspect --title "$about_title" >/dev/null && fail "Enter did not close the about box"

# A text that is not a number: Enter shows the data exchange's message,
# captioned with the program's name, and then the offending edit has the
# focus with its whole text selected.
click_control "$window" "$title" 1000
xdotool key --clearmodifiers End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 30 'x'
send_keys "$window" Return
wait_controls Vellumbrix 'class=Static text="整数を入力してください。" '
send_keys "$(wait_window Vellumbrix)" Return
wait_controls "$title" 'id=1000 class=Edit text="x" .* focus=1 .* sel=0,1'

send_keys "$window" F1
help=
for _ in $(seq 200); do
  if xdotool search --onlyvisible --classname 'winhlp32' >/dev/null 2>&1; then
    help="the help viewer"
    break
  fi
  # The program's own message, when the viewer cannot start.
  if inspect --title Vellumbrix | grep -q 'cp932=CDD9CCDF82CC8B4E93AE82C98EB8947382B582DC82B582BD8142'; then
    help="the message"
    break
  fi
  sleep 0.1
done
[ -n "$help" ] || fail "F1 showed neither the help viewer nor the message: $(inspect)"
echo "F1: $help"
if [ "$help" = "the help viewer" ]; then
  wineserver -k 2>/dev/null || true  # the viewer, and the program with it
  wait_exit
else
  send_keys "$window" Return Escape
  wait_exit
fi
echo "PASS"
