#!/usr/bin/env bash
# The calculator as a native Wayland client under a headless Weston: its
# main window appears on the compositor's output (the client's protocol log
# and a screenshot, kept as <screenshot.png>), and SIGTERM, the end of the
# session, saves the values. Nothing can type under headless Weston, so the
# values saved are the ones read at the start: the file is written in its
# leading-zero-free form, which shows that the save ran.
# Usage: wayland_test.sh <Vellumbrix.EXE> <screenshot.png>
source "$(dirname "$0")/weston.sh"
exe=$1
shot=$2
title="Vellumbrix for making DVD"

start_weston
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
printf '[Value]\r\nVideo=004000\r\nAudio=192\r\nTime=07200\r\nSize=4700000\r\nHosei=1\r\nPer=05\r\n' >"$ini"

WAYLAND_DEBUG=client "$WORK/Tools/Vellumbrix.EXE" >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!

# The main window is an xdg toplevel with its caption, configured by the
# compositor and given a buffer after that.
shown=
for _ in $(seq 400); do
  toplevel=$(sed -n "s/.*-> \(xdg_toplevel@[0-9]*\)\.set_title(\"$title\")/\1/p" "$WORK/app.err" |
    head -n1)
  if [ -n "$toplevel" ] && grep -q 'ack_configure' "$WORK/app.err" &&
    sed -n '/ack_configure/,$p' "$WORK/app.err" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer'; then
    shown=yes
    break
  fi
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$WORK/app.err")"
  sleep 0.05
done
[ -n "$shown" ] || fail "no main window on Wayland: $(grep -v '^\[' "$WORK/app.err" | head)"
echo "ok: the main window is a Wayland toplevel ($toplevel) with a buffer"

# On the output: the window's background colour over a window-sized area.
for _ in $(seq 100); do
  screenshot "$shot"
  box=$(convert "$shot" -fill black +opaque '#EFEFEF' -fill white -opaque '#EFEFEF' -trim \
    -format '%w %h' info: 2>/dev/null || echo 0 0)
  read -r width height <<<"$box"
  if [ "$width" -ge 300 ] && [ "$height" -ge 200 ]; then break; fi
  sleep 0.1
done
[ "$width" -ge 300 ] && [ "$height" -ge 200 ] || fail "the screenshot $shot shows no window ($box)"
echo "ok: the screenshot shows a ${width}x${height} window (kept as $shot)"

kill -s TERM "$APP_PID"
for _ in $(seq 200); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.05
done
status=0
wait "$APP_PID" || status=$?
APP_PID=
[ "$status" = $((128 + 15)) ] || fail "after SIGTERM the exit status was $status"
expected='[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\nPer=5\r\n'
if ! cmp -s "$ini" <(printf "$expected"); then
  od -c "$ini" >&2
  fail "the values were not saved at SIGTERM"
fi
grep -v '^\[' "$WORK/app.err" >&2 || true
echo "ok: SIGTERM under Wayland saves the values and the process dies of it"
