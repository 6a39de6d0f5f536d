#!/usr/bin/env bash
# The built calculator in a real window: a first start writes the settings
# file from scratch; a second start opens with the saved values, which the OK
# path reads back from the controls; the close button ends it by the cancel
# path.
# Usage: settings_file_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock
mkdir -p "$WORK/Tools"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"

# First start: no file. Escape closes without reading; the six keys are written.
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
send_keys "$id" Escape
wait_exit
expect_settings "$ini"
echo "ok: first start writes the file from scratch"

# Second start with saved values: Enter reads every edit back; the file holds
# the same values, so the edits showed them.
write_settings "$ini" Video=4000 Audio=192 Time=7200 Size=4700000 Hosei=1
cp "$ini" "$WORK/expected"
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
send_keys "$id" Tab Return  # the focus starts on a button: Enter from an edit
wait_exit
cmp -s "$ini" "$WORK/expected" || { od -c "$ini" >&2; fail "the OK path did not read back the saved values"; }
echo "ok: a second start shows the saved values"

# The title bar's close button: the cancel path, the file written again.
write_settings "$ini" Video=1 Audio=2 Time=3 Size=4 Per=-7
cp "$ini" "$WORK/expected"
start_app "$WORK/Tools/Vellumbrix.EXE"
id=$(wait_window "$title")
close_window "$id"
wait_exit
cmp -s "$ini" "$WORK/expected" || { od -c "$ini" >&2; fail "the close button changed the values"; }
echo "ok: the close button ends the run"
