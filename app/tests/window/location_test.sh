#!/usr/bin/env bash
# The settings file's place follows the executable's path less its last 14
# bytes, whatever the executable is called: copies of the built binary under
# other names and lengths, each started and closed with Escape in a real
# window.
# Usage: location_test.sh <Vellumbrix.EXE>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

start_xvfb
start_wm stock

run_as() {
  local copy=$1
  mkdir -p "$(dirname "$copy")"
  cp "$exe" "$copy"
  start_app "$copy"
  local id
  id=$(wait_window "$title")
  send_keys "$id" Escape
  wait_exit
}


# The shipped name: beside the executable.
run_as "$WORK/Tools/Vellumbrix.EXE"
expect_values "$WORK/Tools/Vellumbrix.INI" Video=0 Audio=0 Time=0 Size=0 Hosei=0 Per=3

# "calc.exe" is 6 bytes shorter: the cut takes "Tools/" too, into the parent.
run_as "$WORK/Tools/calc.exe"
expect_values "$WORK/Vellumbrix.INI" Video=0 Audio=0 Time=0 Size=0 Hosei=0 Per=3
[ -f "$WORK/Tools/Vellumbrix.INI" ] || fail "the old file was removed"

# A longer name keeps 4 bytes of it before the file name.
run_as "$WORK/Long/Vellumbrix-1.1.EXE"
expect_values "$WORK/Long/VellVellumbrix.INI" Video=0 Audio=0 Time=0 Size=0 Hosei=0 Per=3

# A path of 14 bytes leaves nothing: "Vellumbrix.INI" with no folder, which
# resolves against the working folder.
short="/tmp/v$(printf %04d $((RANDOM % 10000))).exe"
[ ${#short} -eq 14 ] || fail "bad short name $short"
cp "$exe" "$short"
trap 'rm -f "$short"; cleanup' EXIT
mkdir -p "$WORK/cwd"
cd "$WORK/cwd"
start_app "$short"
id=$(wait_window "$title")
send_keys "$id" Escape
wait_exit
cd - >/dev/null
expect_values "$WORK/cwd/Vellumbrix.INI" Video=0 Audio=0 Time=0 Size=0 Hosei=0 Per=3
echo "ok: the settings file follows the executable's path"
