#!/usr/bin/env bash
# The window's own system menu opens the about box; F1 without a help viewer
# reports the failure; Alt+Space belongs to the stock window manager; the
# window manager gets the icon in several sizes. Real X key events on the
# built calculator.
# Usage: chrome_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"
about="Vellumbrixのﾊﾞｰｼﾞｮﾝ情報"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools" "$WORK/empty-path"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
write_settings "$ini" Video=4000 Audio=192 Time=7200 Size=4700000 Hosei=1
cp "$ini" "$WORK/expected"

# No help viewer on PATH.
PATH="$WORK/empty-path" start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")

# The window manager gets the icon at 16, 32 and 48 pixels, each also at
# twice its size, a picture of its own size (a title bar at a scale of 2
# takes the 32 one, a dock's 48 the 96 one).
sizes=$(xprop -id "$id" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
for size in 16x16 32x32 48x48 64x64 96x96; do
  case " $sizes" in *" $size "*) ;; *) fail "the window's icon has no $size picture (it has: $sizes)" ;; esac
done
echo "ok: the window's icon comes at $sizes"

# The top-level windows on the screen, one id a line.
windows() { xwininfo -root -children | awk '/^ +0x/ {print $1}' | sort; }

# Alt+Space is the stock window manager's: its own window menu opens (a
# popup menu window that is not the program's), not the program's, and
# Escape closes it; the program goes on as before.
before=$(windows)
send_keys "$id" alt+space
wm_menu_shown() {
  local w
  for w in $(comm -13 <(echo "$before") <(windows)); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && is_viewable "$w" && return 0
  done
  return 1
}
wait_until "Alt+Space opened no window manager's menu" wm_menu_shown
wm_menu=
for w in $(comm -13 <(echo "$before") <(windows)); do
  class=$(xprop -id "$w" WM_CLASS 2>/dev/null || true)
  # A menu of the program's that is shown: a popup (override-redirect, or
  # typed as a menu), not one Qt made and left unmapped.
  case "$class" in *Vellumbrix*)
    if xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' &&
      { xwininfo -id "$w" | grep -q 'Override Redirect State: yes' ||
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q 'MENU'; }; then
      fail "Alt+Space opened the program's menu under the stock window manager"
    fi ;;
  esac
  if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU; then wm_menu=$w; fi
done
[ -n "$wm_menu" ] || fail "Alt+Space opened no window manager's menu"
xdotool key --clearmodifiers Escape
wait_unmapped "$wm_menu"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after Alt+Space"
echo "ok: Alt+Space is the window manager's, and the window goes on"

# With the focus on a button (the size's clear button, at the start),
# Shift+F10 opens the window's own system menu; A opens the about box;
# Escape closes it.
send_keys "$id" shift+F10
wait_popup "$id"
xdotool key --clearmodifiers a
box=$(wait_window "$about")
send_keys "$box" Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^${about}\$" >/dev/null 2>&1 || break
  sleep 0.05
done
xdotool search --onlyvisible --name "^${about}\$" >/dev/null 2>&1 && fail "the about box stayed open"
echo "ok: Shift+F10, A opens the about box and Escape closes it"

# F1: the failure message, captioned with the title, closed with Enter.
send_keys "$id" F1
msg=$(wait_window "Vellumbrix")
import -window "$msg" "$WORK/help-failed.png" 2>/dev/null || true
send_keys "$msg" Return
wait_unmapped "$msg"
echo "ok: F1 without a viewer shows the failure message"

# The main window still shows its values: Enter from an edit reads them back.
send_keys "$id" Tab Return
wait_exit
cmp -s "$ini" "$WORK/expected" || { od -c "$ini" >&2; fail "the values changed"; }
echo "ok: the main window kept its values"
