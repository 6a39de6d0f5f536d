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
# Start the accessibility bus before the program, so that it registers.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>/dev/null
/usr/bin/python3 "$here/differential.py" --journeys "$here/journeys.txt" \
  --linux "$linux_exe" --windows "$windows_exe" --inspector "$inspector" \
  --work "$WORK/run" "$@"
