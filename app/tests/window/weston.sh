# Shared by the Wayland tests: a Weston of their own, its socket in a private
# runtime folder, for Qt's Wayland platform plugin. Source it; it sets
# XDG_RUNTIME_DIR, WAYLAND_DISPLAY and QT_QPA_PLATFORM and cleans up on exit.
# Headless Weston has no seat: nothing can type or click in it. Weston in a
# window of an Xvfb of its own has one, fed by X events sent to that window.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"  # WORK, fail, start_xvfb, wait_exit, ...

WESTON_PID=
WESTON_WINDOW=
XVFB_DISPLAY=
at_exit '[ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null'

# Starts Weston with the pixman renderer (which can take screenshots) and
# waits until its socket is there; --debug lets any client take one. With
# no argument on the headless backend; `start_weston x11` in a window of an
# Xvfb of its own, whose id is then in WESTON_WINDOW.
start_weston() {
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  local backend=headless-backend.so
  unset DISPLAY
  if [ "${1:-}" = x11 ]; then
    backend=x11-backend.so
    start_xvfb
    XVFB_DISPLAY=$DISPLAY
    # The first key from the server's test keyboard makes it the core one
    # and changes the keymap under every client (see start_wm): done before
    # Weston starts, so that it does not happen under the first keys typed.
    xdotool key shift
  fi
  weston --backend="$backend" --use-pixman --width=1024 --height=768 \
    --socket=wayland-test --idle-time=0 --debug >"$WORK/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 200); do
    if [ -S "$XDG_RUNTIME_DIR/wayland-test" ]; then
      WESTON_WINDOW=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$WORK/weston.log")
      if [ -z "$XVFB_PID" ] || [ -n "$WESTON_WINDOW" ]; then
        export WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
        unset DISPLAY  # the program is a Wayland client only
        # The desktop shell, a client Weston starts beside it, takes the
        # keyboard from the window that has it once its desktop is up: a
        # window started before then loses the focus, and the keys typed
        # into it go nowhere. It is up once Weston's window shows more
        # than the one colour of an empty output.
        # Weston's window takes the X focus before any client comes: a
        # change of the X focus later (Weston's window losing it, taking it
        # again) takes the keyboard from the window that had it.
        if [ -n "$XVFB_PID" ]; then
          wait_until "Weston's desktop shell drew no desktop" desktop_drawn
          DISPLAY="$XVFB_DISPLAY" xdotool windowfocus --sync "$WESTON_WINDOW"
        fi
        return 0
      fi
    fi
    kill -0 "$WESTON_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "Weston did not start: $(cat "$WORK/weston.log")"
}

desktop_drawn() {
  local colours
  colours=$(DISPLAY="$XVFB_DISPLAY" import -window "$WESTON_WINDOW" -format '%k' info: 2>/dev/null)
  [ "${colours:-0}" -gt 1 ]
}

# Real keys for the Wayland client with Weston's keyboard focus: X key
# events into Weston's window on its Xvfb.
send_keys() {
  DISPLAY="$XVFB_DISPLAY" xdotool windowfocus --sync "$WESTON_WINDOW" key --delay 30 "$@"
}

# Waits until the client's protocol log (WAYLAND_DEBUG=client) in the file
# given shows an xdg toplevel with this exact title; prints its object.
wait_toplevel() {
  wait_log "$1" "-> xdg_toplevel@[0-9]+\.set_title\(\"$2\"\)" |
    sed 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title.*/\1/'
}

# Takes a screenshot of the whole output into the file given.
screenshot() {
  local folder="$WORK/shots"
  rm -rf "$folder"
  mkdir -p "$folder"
  (cd "$folder" && weston-screenshooter) || fail "weston-screenshooter failed"
  mv "$folder"/*.png "$1"
}

# Waits until the client's protocol log in the file given has a line that
# matches the extended regular expression; prints the last such line.
wait_log() {
  local log=$1 pattern=$2 line=
  for _ in $(seq 400); do
    line=$(grep -E -- "$pattern" "$log" | tail -n1 || true)
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$log")"
    sleep 0.05
  done
  fail "the protocol log shows no '$pattern'"
}
