#!/usr/bin/env bash
# The built calculator's real window as a screen reader has it, read over
# AT-SPI on a session bus of the test's own (accessibility.py).
# Usage: accessibility_test.sh <Vellumbrix.EXE>
here=$(dirname "$0")
exe=$1

source "$here/xvfb.sh"
# A session bus of its own, for the accessibility bus the window is read
# through.
own_session_bus "$0" "$@"
start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
# Start the accessibility bus before the program, so that it registers.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>/dev/null
/usr/bin/python3 "$here/accessibility.py" "$WORK/Tools/Vellumbrix.EXE"
