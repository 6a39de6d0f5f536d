# Shared by the Wayland tests: a headless Weston of their own, its socket in
# a private runtime folder, for Qt's Wayland platform plugin. Source it; it
# sets XDG_RUNTIME_DIR, WAYLAND_DISPLAY and QT_QPA_PLATFORM and cleans up on
# exit. Headless Weston has no seat: nothing can type or click in it.
set -euo pipefail

WORK=$(mktemp -d)
WESTON_PID=
APP_PID=

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Weston with the headless backend and the pixman renderer (which can
# take screenshots); waits until its socket is there. --debug lets any client
# take a screenshot.
start_weston() {
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket=wayland-test --idle-time=0 --debug >"$WORK/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 200); do
    if [ -S "$XDG_RUNTIME_DIR/wayland-test" ]; then
      export WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
      return 0
    fi
    kill -0 "$WESTON_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "Weston did not start: $(cat "$WORK/weston.log")"
}

# Takes a screenshot of the whole output into the file given.
screenshot() {
  local folder="$WORK/shots"
  rm -rf "$folder"
  mkdir -p "$folder"
  (cd "$folder" && weston-screenshooter) || fail "weston-screenshooter failed"
  mv "$folder"/*.png "$1"
}
