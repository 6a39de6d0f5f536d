#!/usr/bin/env bash
# A session manager asks the running calculator to save (X session
# management, the one Qt's X11 plugin speaks): a checkpoint, and the first
# step of logging out. Each time the values the window took in are saved,
# the session manager hears that the save succeeded, and the window runs on.
# The session manager is the tests' own small one (session_manager.c).
# Usage: session_manager_test.sh <Vellumbrix.EXE> <session manager>
source "$(dirname "$0")/xvfb.sh"
exe=$1
manager=$2
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools" "$WORK/empty-path"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
printf '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\nPer=3\r\n' >"$ini"

SM_PID=
trap '[ -n "$SM_PID" ] && kill "$SM_PID" 2>/dev/null; cleanup' EXIT
mkfifo "$WORK/sm.in"
"$manager" <"$WORK/sm.in" >"$WORK/sm.out" 2>"$WORK/sm.err" &
SM_PID=$!
exec 4>"$WORK/sm.in"

# Waits until the session manager has printed its n-th line matching the
# extended regular expression.
wait_manager() {
  local pattern=$1 n=${2:-1}
  for _ in $(seq 200); do
    [ "$(grep -cE -- "$pattern" "$WORK/sm.out")" -ge "$n" ] && return 0
    kill -0 "$SM_PID" 2>/dev/null || fail "the session manager ended: $(cat "$WORK/sm.err")"
    sleep 0.05
  done
  fail "the session manager never said '$pattern' ($n): $(cat "$WORK/sm.out") $(cat "$WORK/app.err")"
}

wait_manager '^local/'
SESSION_MANAGER=$(head -n1 "$WORK/sm.out") PATH="$WORK/empty-path" \
  start_app "$WORK/Tools/Vellumbrix.EXE"
wait_manager '^registered$'
id=$(wait_window "$title")

# Types a size that the window takes in (Tab from the size's clear button
# into the KByte edit, the digits, Tab), then F1: without a help viewer it
# shows the failure message, so once that box is up the keys before it have
# been handled. Enter closes the box.
type_size() {
  send_keys "$id" Tab "$@" Tab F1
  box=$(wait_window "Vellumbrix")
  send_keys "$box" Return
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^Vellumbrix\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the message box stayed open"
}

# The window holds 1234; the file still the values read at the start.
type_size 1 2 3 4
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\nPer=3\r\n'
echo checkpoint >&4
wait_manager '^saved '
grep -qx 'saved 1' "$WORK/sm.out" || fail "the save was reported as failed: $(cat "$WORK/sm.out")"
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=1234\r\nHosei=1\r\nPer=3\r\n'
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at the checkpoint"
echo "ok: a checkpoint saves the values taken in, and the window runs on"

# Back from the next control to the size's clear button, and a new size.
send_keys "$id" shift+Tab shift+Tab
type_size 5 6 7
echo logout >&4
wait_manager '^saved ' 2
[ "$(grep -cx 'saved 1' "$WORK/sm.out")" = 2 ] || fail "the save was reported as failed: $(cat "$WORK/sm.out")"
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=567\r\nHosei=1\r\nPer=3\r\n'
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at the logout's save"
echo "ok: the save before logging out saves the values taken in"

# The session ends as usual afterwards: the values are saved again.
kill -s TERM "$APP_PID"
wait_exit
[ "$APP_STATUS" = $((128 + 15)) ] || fail "after SIGTERM the exit status was $APP_STATUS"
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=567\r\nHosei=1\r\nPer=3\r\n'
wait_manager '^closed$'
echo "ok: after the saves the program still ends and saves as usual"
