# Shared by the real-window tests: an X server of their own, and a few helpers
# around xdotool. Source it; it sets DISPLAY and cleans up on exit.
set -euo pipefail
# xdotool matches titles as regular expressions in the locale's character
# set, and the about box's title is Japanese: a UTF-8 locale, whatever the
# caller's (a minimal Debian sets none).
export LC_ALL=C.UTF-8

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
APP_PID=

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display number and waits until it answers.
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$WORK/display" ]; then break; fi
    sleep 0.05
  done
  exec 3>&-
  [ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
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
  HOME="$WORK/wm-home" XDG_CONFIG_HOME="$WORK/wm-home/.config" \
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    if wmctrl -m >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  fail "the window manager did not start: $(cat "$WORK/wm.log")"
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

# Waits until a window with this exact title is mapped; prints its id.
wait_window() {
  local title=$1 id=
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before showing '$title': $(cat "$WORK/app.err")"
    sleep 0.05
  done
  fail "no window '$title'"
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
