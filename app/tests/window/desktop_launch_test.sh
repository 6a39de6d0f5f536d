#!/usr/bin/env bash
# The installed desktop entry, started by a real launcher (GLib's, through
# `gio launch`), starts the calculator from a prefix holding every character
# the entry format reserves: spaces, `%` (a field code when not doubled), `=`,
# `$`, quotes, a backquote, a backslash and shell operators. The calculator
# runs through the bin/vellumbrix link, and its settings file lands beside
# the real executable in lib/vellumbrix, not beside the link. Its window's
# X11 class is the entry's StartupWMClass.
# Usage: desktop_launch_test.sh <build dir> <source dir>
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
build=$1
source_dir=$2
title="Vellumbrix for making DVD"
id=io.github.vellumbrix.Vellumbrix
odd="dir 100%u %% %F a=b \$HOME \"dq\" 'sq' \`bt\` ;&|<>*?#()~"

start_xvfb

# Starts the entry with gio, closes the window it opened with Escape and
# checks where the values went.
launch_and_check() {
  local prefix=$1 entry=$1/share/applications/$id.desktop window pid
  desktop-file-validate "$entry" || fail "the entry does not validate: $(grep ^Exec= "$entry")"
  gio launch "$entry" >"$WORK/gio.log" 2>&1 || fail "gio launch: $(cat "$WORK/gio.log")"
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window from $(grep ^Exec= "$entry")"
  pid=$(xdotool getwindowpid "$window")
  [ "$(readlink "/proc/$pid/exe")" = "$prefix/lib/vellumbrix/Vellumbrix.EXE" ] ||
    fail "the window is not the installed calculator's: $(readlink "/proc/$pid/exe")"
  APP_PID=$pid  # killed by the cleanup if something fails from here
  # A launcher or dock ties the window to its entry by the window's class.
  local class wm_class
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
  [ -n "$class" ] && [ "$wm_class" = "$class" ] ||
    fail "the window's class '$wm_class' is not the entry's StartupWMClass '$class'"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers Escape
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "the calculator did not end on Escape"
  APP_PID=
  [ -f "$prefix/lib/vellumbrix/Vellumbrix.INI" ] ||
    fail "no settings file beside the executable in $prefix/lib/vellumbrix"
  expect_values "$prefix/lib/vellumbrix/Vellumbrix.INI" Per=3
  [ "$(ls -A "$prefix/bin" | tr '\n' ' ')" = "vellumbrix vellumbrix-calc " ] ||
    fail "something beside the command: $(ls -A "$prefix/bin")"
  echo "ok: started from $(grep ^Exec= "$entry"), its window of class $wm_class"
}

# Installed there by cmake --install; and without the `%`, whose Exec line
# names the command itself.
cmake --install "$build" --prefix "$WORK/plain ${odd//%/}" >/dev/null
launch_and_check "$WORK/plain ${odd//%/}"
prefix="$WORK/$odd"
cmake --install "$build" --prefix "$prefix" >/dev/null
launch_and_check "$prefix"

# CMake turns a backslash in a prefix into a slash, so that install is moved
# under a name with backslashes, and its entry written again for the new
# place by the tool the install runs.
moved="$WORK/back\\slash \\\\ \\\"$odd"
mv "$prefix" "$moved"
rm "$moved/lib/vellumbrix/Vellumbrix.INI"
"$build/app/desktop_files" "$source_dir/app/desktop/$id.desktop.in" \
  "$moved/share/applications/$id.desktop" "$moved/bin/vellumbrix"
launch_and_check "$moved"
