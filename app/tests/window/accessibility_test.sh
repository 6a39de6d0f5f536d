#!/usr/bin/env bash
# The built calculator's real window as a screen reader has it, read over
# AT-SPI on a session bus of the test's own (accessibility.py).
# Usage: accessibility_test.sh <Vellumbrix.EXE>
here=$(dirname "$0")
exe=$1

# A session bus of its own, for the accessibility bus the window is read through.
# The accessibility bus's socket lies in $XDG_RUNTIME_DIR (without one, in
# a folder of the user's that every session shares, so that two tests at
# once would talk to each other's bus): a folder of the test's own.
if [ -z "${VELLUMBRIX_ACCESSIBILITY_BUS:-}" ]; then
  runtime=$(mktemp -d)
  status=0
  XDG_RUNTIME_DIR=$runtime VELLUMBRIX_ACCESSIBILITY_BUS=1 dbus-run-session -- bash "$0" "$exe" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

source "$here/xvfb.sh"
start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
# Start the accessibility bus before the program, so that it registers.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>/dev/null
/usr/bin/python3 "$here/accessibility.py" "$WORK/Tools/Vellumbrix.EXE"
