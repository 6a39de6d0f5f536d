#!/usr/bin/env bash
# The main window's journeys (the view tests, which send their input to the
# widgets themselves) as a native Wayland client under a headless Weston:
# they pass there too, and every window but the main window reaches the
# compositor as a transient window of the main window (the message box, the
# about box, the system menu), as the client's protocol log shows:
# xdg_toplevel.set_parent, or a popup on its surface.
# Usage: wayland_transients_test.sh <app_view_tests>
source "$(dirname "$0")/weston.sh"
tests=$1
main="Vellumbrix for making DVD"

start_weston
# Under the sanitizers: full stacks for the leaks, so that those of the
# Wayland client libraries can be told apart from the program's (Mesa's
# EGL driver is unloaded by then: its frames name no module), and the
# Wayland libraries' suppressions beside the build's own. The leak checker
# reads one suppressions file, the last one named, so the two are joined.
# The full stacks make the journeys take about 40 times as long.
deadline=20
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
  supp=$(sed -n -E 's/(^|.*:)suppressions=([^:]*).*/\2/p' <<<"${LSAN_OPTIONS:-}")
  cat ${supp:+"$supp"} "$(dirname "$0")/wayland_lsan.supp" >"$WORK/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$WORK/lsan.supp"
  deadline=200
fi
status=0
WAYLAND_DEBUG=client timeout -k 5 "$deadline" "$tests" >"$WORK/tests.out" 2>"$WORK/protocol.log" ||
  status=$?
[ "$status" != 124 ] || fail "the journeys did not end within $deadline s under Wayland; so far:
$(cat "$WORK/tests.out")"
[ "$status" = 0 ] || fail "the journeys failed under Wayland: $(cat "$WORK/tests.out")
what the program said besides the protocol:
$(grep -v -E '^\[ *[0-9.]+\] ' "$WORK/protocol.log" | tail -n 40)"
grep -q 'PASSED' "$WORK/tests.out" || fail "no journey ran: $(cat "$WORK/tests.out")"

# One line per window, "<title> <- <its parent's title>": toplevels when
# their title is set (Qt sets the parent before), popups when made.
awk '
  function id(text, kind) { match(text, kind "@[0-9]+"); return substr(text, RSTART, RLENGTH) }
  / -> xdg_surface@[0-9]+\.get_toplevel\(/ {
    t = id($0, "xdg_toplevel"); surface_top[id($0, "xdg_surface")] = t; parent[t] = ""
  }
  / -> xdg_toplevel@[0-9]+\.set_parent\(/ {
    split($0, halves, "set_parent"); parent[id(halves[1], "xdg_toplevel")] = id(halves[2], "xdg_toplevel")
  }
  / -> xdg_toplevel@[0-9]+\.set_title\(/ {
    t = id($0, "xdg_toplevel"); match($0, /set_title\(".*"\)/)
    title[t] = substr($0, RSTART + 11, RLENGTH - 13)
    print title[t] " <- " (parent[t] == "" ? "(none)" : title[parent[t]])
  }
  / -> xdg_surface@[0-9]+\.get_popup\(/ {
    split($0, halves, "get_popup"); print "(popup) <- " title[surface_top[id(halves[2], "xdg_surface")]]
  }
' "$WORK/protocol.log" >"$WORK/windows"

expect_window() {
  grep -qxF "$1" "$WORK/windows" || fail "no window '$1'; the windows were: $(sort -u "$WORK/windows")"
}
expect_window "$main <- (none)"
expect_window "Vellumbrix <- $main"
expect_window "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報 <- $main"
# The system menu: a popup where the compositor has a seat to grab, else a
# toplevel of its own with the program's name.
grep -qxE "(\(popup\)|app_view_tests) <- $main" "$WORK/windows" ||
  fail "the system menu is no transient window of the main window: $(sort -u "$WORK/windows")"
orphans=$(grep -vxF "$main <- (none)" "$WORK/windows" | grep -v " <- $main\$" || true)
[ -z "$orphans" ] || fail "windows without the main window as their parent: $orphans"
sort -u "$WORK/windows"
echo "ok: under Wayland the journeys pass and every other window is transient for the main window"
