#!/usr/bin/env bash
# The Windows build: its icon and version resource, then under Wine in a
# real X window: the program starts with its caption, the template's size in
# the dialog units of the platform's font and the 29 controls; a journey ends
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
[ "$(wc -l <<<"$controls")" -eq 29 ] || fail "not 29 controls: $controls"

# Each control's identifier, class, text (code page 932), enabling and
# visibility, in template order, as the first data exchange leaves them.
got=$(while read -r line; do
  echo "$(field "$line" id) $(field "$line" class) $(field "$line" cp932)" \
    "$(field "$line" enabled)$(field "$line" visible)"
done <<<"$controls")
expected="1 Button 95C282B682E9 10
1007 Button 43 11
1011 Edit 30 11
1009 ComboBox 30 11
1005 Button 43 11
1004 Edit 30 11
1012 Edit 30 11
1003 Button 43 11
1010 ComboBox 30 11
1001 Button 43 11
1000 Edit 30 11
1008 Button 8C768E5A 11
2 Button B7ACDDBED9 10
-1 Static 566964656F 11
-1 Static 4B627073 11
-1 Static 417564696F 11
-1 Static 4B627073 11
-1 Static 54696D65 11
-1 Static 9562 11
-1 Static 53697A65 11
-1 Static 4D42797465 11
-1 Static 314B3D313030302853697A6529 11
-1 Static 4B42797465 11
-1 Static 95AA91E4 11
1013 Static 308E9E8AD43095AA309562 11
1014 Button 8349815B8354838A8393834F8CE382CC976597CA919D82F08CA98D9E82DE 11
1015 Edit 33 01
1016 Static 8193919D 01
-1 Static 314B3D3130323428417564696F2C566964656F29 11"
if [ "$got" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$got") >&2 || true
  fail "the controls differ from the template"
fi
grep -q 'id=1009 .* items=5' <<<"$controls" || fail "the MByte list: $controls"
grep -q 'id=1010 .* items=9' <<<"$controls" || fail "the audio list: $controls"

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
expect_bytes "$WORK/app/Vellumbrix.INI" \
  '[Value]\r\nVideo=4000\r\nAudio=0\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\nPer=3\r\n'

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
grep -q -E '^dialog .* enabled=0 ' <<<"$(inspect --title "$title")" ||
  fail "the main window takes input while the about box is open"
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
