#!/usr/bin/env bash
# The session ends under the running calculator: SIGTERM (logging out),
# SIGHUP (its terminal closing), SIGINT (Ctrl+C). The window ends as by its
# close box, the values it took in are saved, and the process dies of the
# signal. A message box, an edit's context menu or the system menu open at
# that moment is closed first. The program's X connection killed, and the X
# server going away, save too.
# Usage: session_end_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools" "$WORK/empty-path"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
saved=(Video=4000 Audio=192 Time=7200 Size=4700000 Hosei=1)

# Starts the calculator on the saved values and types a size that the window
# takes in: Tab from the size's clear button into the KByte edit, 1234, Tab.
# Then F1, which without a help viewer shows the failure message: once that
# box is up, the keys before it have been handled.
start_and_type_size() {
  write_settings "$ini" "${saved[@]}"
  PATH="$WORK/empty-path" start_app "$WORK/Tools/Vellumbrix.EXE"
  id=$(wait_window "$title")
  send_keys "$id" Tab 1 2 3 4 Tab F1
  box=$(wait_window "Vellumbrix")
}

# Closes the failure message with Enter and waits until it is gone.
close_box() {
  send_keys "$box" Return
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^Vellumbrix\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the message box stayed open"
}

# The file holds the size typed in, and the process died of one of the
# signals given.
expect_saved_after() {
  local signal number died=
  for signal in "$@"; do
    number=$(kill -l "$signal")
    [ "$APP_STATUS" = $((128 + number)) ] && died=$signal
  done
  [ -n "$died" ] || fail "after SIG$* the exit status was $APP_STATUS, not death by the signal"
  expect_values "$ini" Video=4000 Audio=192 Time=7200 Size=1234 Hosei=1 Per=3
}

for signal in TERM HUP INT; do
  start_and_type_size
  close_box
  kill -s "$signal" "$APP_PID"
  wait_exit
  expect_saved_after "$signal"
  echo "ok: SIG$signal saves the values taken in and the process dies of it"
done

# Two signals at once: the second waits for the save of the first. Pending
# together, either may come first, and the process dies of that one.
start_and_type_size
close_box
kill -s TERM "$APP_PID"
kill -s INT "$APP_PID"
wait_exit
expect_saved_after TERM INT
echo "ok: a second signal waits for the save"

# A message box open (the failure message): the signal closes it, then the
# main window.
start_and_type_size
kill -s TERM "$APP_PID"
wait_exit
expect_saved_after TERM
echo "ok: a message box open at the signal is closed first"

# The program's visible windows; a popup menu is one of them (Qt marks each
# of its windows with the process id).
count_windows() {
  xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l
}

# Sends keys that open a popup menu and waits until it is mapped.
open_popup() {
  local before
  before=$(count_windows)
  send_keys "$id" "$@"
  for _ in $(seq 200); do
    [ "$(count_windows)" -gt "$before" ] && return 0
    sleep 0.05
  done
  fail "no popup menu opened after $*"
}

# A popup menu runs a loop of its own: the signal closes it as its Escape
# would, then the window. Back from the next control: Shift+Tab into the
# KByte edit (the edit's own menu), once more to the clear button (the
# window's system menu; Alt+Space is the window manager's).
for menu in "context:shift+Tab shift+F10" "system:shift+Tab shift+Tab shift+F10"; do
  for signal in TERM HUP INT; do
    start_and_type_size
    close_box
    # shellcheck disable=SC2086
    open_popup ${menu#*:}
    kill -s "$signal" "$APP_PID"
    wait_exit
    expect_saved_after "$signal"
    echo "ok: SIG$signal with the ${menu%%:*} menu open saves and the process dies of it"
  done
done

# Last, the ends that Qt makes with exit(1) from inside the window system's
# libraries. Under the sanitizers, what those libraries still hold then is
# not the program's leak: not counted here.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# The window system lets go of the program alone (xdotool windowkill, the
# XKillClient of a "kill this window" tool): its X connection breaks, Qt
# ends the process with status 1, and the values taken in are saved first.
# The X server and the window manager run on.
start_and_type_size
close_box
xdotool windowkill "$id"
wait_exit
[ "$APP_STATUS" = 1 ] || fail "after windowkill the exit status was $APP_STATUS, not 1"
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=1234\r\nHosei=1\r\nPer=3\r\n'
kill -0 "$WM_PID" || fail "the window manager ended with the program"
echo "ok: the program's X connection killed (windowkill) saves the values taken in"

# The display goes away under the program (the desktop session ends): Qt
# ends the process with status 1 from its event source; the values taken in
# are saved before it ends. Last, as the X server is gone afterwards.
start_and_type_size
close_box
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
wait_exit
[ "$APP_STATUS" = 1 ] || fail "after the X server went the exit status was $APP_STATUS, not 1"
expect_values "$ini" Video=4000 Audio=192 Time=7200 Size=1234 Hosei=1 Per=3
echo "ok: the X server going away saves the values taken in"
