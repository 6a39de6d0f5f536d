#!/usr/bin/env bash
# The main window's journeys driven twice with real X input, against the
# Linux calculator and against the Windows one under Wine, and compared after
# every step. Skips (77) when the Windows build, Wine, the inspector or the
# accessibility bindings are missing.
# Usage: differential_test.sh <Vellumbrix.EXE> <Windows Vellumbrix.EXE> <inspector.exe>
#        <wine prefix> [differential.py options: --only NAME, --side linux, --verbose]
here=$(dirname "$0")
linux_exe=$1 windows_exe=$2 inspector=$3 prefix=$4
shift 4

skip() {
  echo "SKIP: $*"
  exit 77
}
[ -f "$windows_exe" ] || skip "no Windows build at $windows_exe"
[ -f "$inspector" ] || skip "no inspector at $inspector"
command -v wine >/dev/null || skip "no wine"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
command -v xclip >/dev/null || skip "no xclip"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no python3-pyatspi"

source "$here/../window/xvfb.sh"
# A session bus of its own, for the accessibility bus the Linux window is
# read through.
own_session_bus "$0" "$linux_exe" "$windows_exe" "$inspector" "$prefix" "$@"
start_xvfb
start_wm stock
source "$here/../window/wine.sh"
start_wine "$prefix"
# The session bus started the accessibility bus's launcher with the
# caller's environment, whose DISPLAY may be empty or another X server's:
# hand it the test's own, then start the bus before the program, so that
# the program registers. A bus that does not start ends the test here.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR ||
  fail "the session bus did not take the test's DISPLAY"
address=$(timeout 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
  /org/a11y/bus org.a11y.Bus.GetAddress 2>&1) ||
  fail "the accessibility bus did not start in 10 s: $address"
address=$(echo $address)
# Its registry (which the program registers with) needs the display too.
answer=$(timeout 10 dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
  /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
  string:org.a11y.atspi.Accessible string:ChildCount 2>&1) ||
  fail "the accessibility registry on $address does not answer: $answer"
/usr/bin/python3 "$here/differential.py" --journeys "$here/journeys.txt" \
  --linux "$linux_exe" --windows "$windows_exe" --inspector "$inspector" \
  --work "$WORK/run" "$@"
