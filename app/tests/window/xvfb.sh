# The one helper for everything that drives real windows (the window tests,
# the differential, the Win32 probes, the benchmarks, the fresh-root test):
# an X server of their own on a free display number, the window manager
# with its stock settings, Wine in a prefix given, and a few helpers around
# xdotool. Source it; it makes a scratch folder (WORK), a runtime folder and
# a home of the caller's own, and stops what it started on exit (at_exit
# adds the caller's own steps, run first).
set -euo pipefail
# xdotool matches titles as regular expressions in the locale's character
# set, and the about box's title is Japanese: a UTF-8 locale, whatever the
# caller's (a minimal Debian sets none).
export LC_ALL=C.UTF-8

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
APP_PID=
WINE_STARTED=
EXIT_STEPS=()

# Two tests at once must not share a session's files: the accessibility
# bus's socket (under $XDG_RUNTIME_DIR, or in the user's home without one),
# the toolkit's caches and settings. A runtime folder and a home of the
# caller's own, but for a caller run again on a session bus of its own
# (own_session_bus), which keeps the runtime folder the bus was started
# with.
if [ -z "${VELLUMBRIX_OWN_SESSION_BUS:-}" ]; then
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
export HOME="$WORK/own-home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
mkdir -p "$HOME"

# Adds a command to run on exit, before the helper's own steps.
at_exit() {
  EXIT_STEPS+=("$*")
}

cleanup() {
  local i
  for ((i = ${#EXIT_STEPS[@]} - 1; i >= 0; i--)); do eval "${EXIT_STEPS[$i]}" || true; done
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  stop_wine
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Runs the calling script again (its path and arguments given) on a session
# bus of its own, for the accessibility bus, with this runtime folder; ends
# with its status. In the script run again it returns at once.
own_session_bus() {
  [ -z "${VELLUMBRIX_OWN_SESSION_BUS:-}" ] || return 0
  command -v dbus-run-session >/dev/null || fail "no dbus-run-session"
  local status=0
  VELLUMBRIX_OWN_SESSION_BUS=1 dbus-run-session -- bash "$@" || status=$?
  exit "$status"
}

# Waits until the command given succeeds, trying every 50 ms; fails with
# the reason given after 10 s (or the seconds in WAIT_SECONDS), and the
# file named by WAIT_LOG, when set, after it.
# Usage: [WAIT_LOG=<file>] wait_until "<reason>" <command...>
wait_until() {
  local reason=$1 deadline
  shift
  deadline=$((SECONDS + ${WAIT_SECONDS:-10}))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "$reason (waited ${WAIT_SECONDS:-10} s)${WAIT_LOG:+: $(cat "$WAIT_LOG" 2>/dev/null)}"
    fi
    sleep 0.05
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display number (a screen of 1024x768, or the size
# given) and waits until it answers. It is not reset when its last client
# leaves (which would refuse the next one for a moment).
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1024x768}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  WAIT_LOG="$WORK/xvfb.log" wait_until "Xvfb did not start" test -s "$WORK/display"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

# A window manager, for the title bar's close button (WM_DELETE_WINDOW) and
# for activating windows, with its stock settings and key bindings, as a
# user's session has it (Alt+Space is its own window menu): `start_wm stock`.
# Its settings folders are private to the test.
start_wm() {
  [ "${1:-}" = stock ] || fail "start_wm: the window manager runs with its stock settings (start_wm stock)"
  mkdir -p "$WORK/wm-home"
  # Ready once it runs its start-up command: its key bindings are grabbed
  # by then (it answers as the window manager, wmctrl -m, before that).
  HOME="$WORK/wm-home" XDG_CONFIG_HOME="$WORK/wm-home/.config" \
    openbox --sm-disable --startup "touch $WORK/wm-ready" >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  WAIT_LOG="$WORK/wm.log" wait_until "the window manager did not start" test -e "$WORK/wm-ready"
  # The keys the tests send come from the server's test keyboard, and the
  # first key of a session from it makes it the core keyboard: the server
  # hands its keymap over and tells every client (MappingNotify). openbox
  # then drops its key grabs and grabs them again, one by one, and a key
  # that comes meanwhile (Alt+Space as a test's first keys) goes to the
  # focused program. A desktop's keyboard has long been the core one when
  # its user types: a key nobody takes (Shift alone) before the first
  # window, so that the window manager has handled the change before it
  # takes a window (it handles its events in turn), as wait_window waits.
  xdotool key shift
}

# Gives the test a fresh prefix of its own for this display: no debug
# output, no downloads of Mono or Gecko, and the template font's face
# "ＭＳ Ｐゴシック" given the Japanese font the machine has
# (fonts-ipafont-gothic), as a Japanese Windows has the face itself.
#
# Wine's set-up of a prefix takes seconds of work, and set-ups side by side
# now and then fail to start their first program (kernel32.dll not loaded,
# ShellExecuteEx failing). So it is done once for the installed Wine, in a
# template beside the prefixes, by the first test to come (the others wait
# on its lock; a failed set-up is tried once more). Each test's prefix is a
# copy of the template, made afresh: a prefix left by an earlier run goes,
# and what ran in it. Wine writes its registry files in place, so the copy's
# files are its own, but for system32's (most of the prefix's size): those
# are hard links, as Wine writes them only at a set-up, and a prefix here is
# never set up again (its Wine is the template's).
start_wine() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  local template version
  template="$(dirname "$WINEPREFIX")/wine-template"
  version=$(wine --version)
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ "$(cat "$template/.set-up" 2>/dev/null)" = "$version" ] && exit 0
    export WINEPREFIX=$template
    for _ in 1 2; do
      rm -rf "$template"
      if wineboot -i >"$WORK/wineboot.log" 2>&1 &&
          wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ \
            /d IPAPGothic /f >>"$WORK/wineboot.log" 2>&1 &&
          wineserver -w; then
        echo "$version" >"$template/.set-up"
        exit 0
      fi
      wineserver -k 2>/dev/null || true
    done
    exit 1
  ) 9>"$template.lock" ||
    fail "Wine's set-up of $template failed twice: $(cat "$WORK/wineboot.log")"
  if [ -e "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  mkdir "$WINEPREFIX"
  tar -C "$template" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$WINEPREFIX" -xf - &&
    cp -al "$template/drive_c/windows/system32" "$WINEPREFIX/drive_c/windows/" ||
    fail "no copy of $template at $WINEPREFIX"
  WINE_STARTED=1
}

stop_wine() {
  if [ -n "$WINE_STARTED" ]; then
    wineserver -k 2>/dev/null || true
    WINE_STARTED=
  fi
}

# What the window manager's close button does: ask the window to close.
close_window() {
  wmctrl -i -c "$1"
}

# Starts a program in the background; its pid is in APP_PID.
start_app() {
  "$@" >"$WORK/app.out" 2>"$WORK/app.err" &
  APP_PID=$!
}

# Whether the window manager has taken the window given: it lists it in
# _NET_CLIENT_LIST once it has framed it (it has handled every event that
# came before the window's map request by then).
is_managed() {
  xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -qw "$(printf '0x%x' "$1")"
}

# Waits until a window with this exact title is mapped, and taken by the
# window manager when one runs; prints its id.
wait_window() {
  local title=$1 id=
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      [ -z "$WM_PID" ] || wait_until "the window manager did not take the window '$title'" is_managed "$id"
      echo "$id"
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before showing '$title': $(cat "$WORK/app.err")"
    sleep 0.05
  done
  fail "no window '$title'"
}

# Whether the window given is the active one.
is_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

not_active() {
  ! is_active "$1"
}

# Waits until the window given is the active one.
wait_active() {
  wait_until "window $1 did not become active" is_active "$1"
}

# Whether the program shows a window besides the one given (its menu, a box).
shows_other() {
  xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -qvx "$1"
}
shows_no_other() {
  ! shows_other "$1"
}

# Waits until the program shows a menu or a box over the window given, or
# until it shows none.
wait_popup() {
  wait_until "the program shows no menu or box over window $1" shows_other "$1"
}
wait_no_popup() {
  wait_until "the program still shows a menu or box over window $1" shows_no_other "$1"
}

# Whether the window given is shown (mapped, and its parents too).
is_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
not_viewable() {
  ! is_viewable "$1"
}

# Waits until the window given is no longer shown (hidden or destroyed).
wait_unmapped() {
  wait_until "window $1 is still shown" not_viewable "$1"
}

# Waits until a shell condition (evaluated) holds, the window's geometry in
# X, Y, WIDTH and HEIGHT (xdotool getwindowgeometry --shell) for it.
# Usage: wait_geometry <window> "<reason>" '<condition>'
wait_geometry() {
  local window=$1 reason=$2 condition=$3 deadline=$((SECONDS + ${WAIT_SECONDS:-10}))
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    eval "$condition" && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$reason (at $X,$Y ${WIDTH}x$HEIGHT after ${WAIT_SECONDS:-10} s)"
    sleep 0.05
  done
}

# How far a window's client area lies below the window's top: the height
# of the caption the window draws itself (none with the window manager's),
# the window's height less `client`, the client area's height in pixels.
# Usage: caption_height <window> <client height>
caption_height() {
  local height
  height=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
  [ -n "$height" ] && [ "$height" -ge "$2" ] || fail "window $1 is ${height:-no} pixels high, less than its client area's $2"
  echo $((height - $2))
}

# A point of a control given in dialog units (base units 7 x 13) of the main
# window's client area (129 units high), in the pixels of the window given,
# below the caption it draws itself: the control's centre, or `at` pixels
# from its left edge.
# Usage: control_point <window> <x> <y> <w> <h> [at]
control_point() {
  local id=$1 x=$2 y=$3 w=$4 h=$5 at=${6:-} top
  top=$(caption_height "$id" $(((129 * 13 + 4) / 8)))
  local px=$(((x * 7 * 2 + w * 7) / 8)) py=$((top + (y * 13 * 2 + h * 13) / 16))
  [ -n "$at" ] && px=$((x * 7 / 4 + at))
  echo "$px $py"
}

# Waits for the program to end; fails when it does not within a few seconds.
# Its exit status is in APP_STATUS (128 + n for death by signal n).
wait_exit() {
  for _ in $(seq 200); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      APP_STATUS=0
      wait "$APP_PID" || APP_STATUS=$?
      APP_PID=
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end"
}

# Real X key events to a window, after giving it the input focus.
send_keys() {
  local id=$1
  shift
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  xdotool key --clearmodifiers --delay 30 "$@"
}

# Compares a file with printf-style expected bytes.
expect_bytes() {
  local file=$1 expected=$2
  [ -f "$file" ] || fail "no file $file"
  if ! cmp -s "$file" <(printf "$expected"); then
    echo "expected:" >&2; printf "$expected" | od -c >&2
    echo "got:" >&2; od -c "$file" >&2
    fail "$file differs"
  fi
}
