#!/usr/bin/env bash
# The calculator as a native Wayland client under Weston. Headless: its main
# window appears on the compositor's output with the desktop entry's app_id
# (the client's protocol log and a screenshot, kept as <screenshot.png>), and
# SIGTERM, the end of the session, saves the values; nothing can type
# there, so the values saved are the ones read at the start, written without
# the leading zeros the file had, which shows that the save ran. In a window
# on an Xvfb, where Weston has a seat: a size typed into the window is saved
# at SIGTERM, a message box open at that moment closed first; the caption
# shows the whole title, and a click where Qt's maximize button was leaves
# the program running; the system menu is a popup of the main window and the
# about box a transient toplevel of it.
# Usage: wayland_test.sh <Vellumbrix.EXE> <screenshot.png>
source "$(dirname "$0")/weston.sh"
source "$(dirname "$0")/values.sh"
exe=$1
shot=$2
title="Vellumbrix for making DVD"

mkdir -p "$WORK/Tools" "$WORK/empty-path"
cp "$exe" "$WORK/Tools/Vellumbrix.EXE"
ini="$WORK/Tools/Vellumbrix.INI"
log="$WORK/protocol.log"

start_app() {
  WAYLAND_DEBUG=client PATH="$WORK/empty-path" "$WORK/Tools/Vellumbrix.EXE" \
    >"$WORK/app.out" 2>"$log" &
  APP_PID=$!
}

# Ends the program with SIGTERM; it must die of it, the file holding these
# printf-style bytes.
expect_saved_at_sigterm() {
  kill -s TERM "$APP_PID"
  wait_exit
  [ "$APP_STATUS" = $((128 + 15)) ] || fail "after SIGTERM the exit status was $APP_STATUS"
  expect_values "$ini" "$@"
}

# ---- Headless.
start_weston
printf '[Value]\r\nVideo=004000\r\nAudio=192\r\nTime=07200\r\nSize=4700000\r\nHosei=1\r\nPer=05\r\n' >"$ini"
start_app
# The main window: an xdg toplevel with its caption, configured by the
# compositor and given a buffer after that.
toplevel=$(wait_toplevel "$log" "$title")
for _ in $(seq 400); do
  sed -n '/ack_configure/,$p' "$log" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' && break
  sleep 0.05
done
sed -n '/ack_configure/,$p' "$log" | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' ||
  fail "the main window got no buffer"
echo "ok: the main window is a Wayland toplevel ($toplevel) with a buffer"
# Its app_id is the desktop entry's ID, which shells match with the entry.
grep -qF -- "-> $toplevel.set_app_id(\"io.github.vellumbrix.Vellumbrix\")" "$log" ||
  fail "the main window's app_id is not the desktop entry's ID: $(grep -o 'set_app_id(.*)' "$log")"
echo "ok: the main window's app_id is the desktop entry's ID"

# On the output, below the panel: a window-sized area of the dialog's
# background colour (Qt's grey, whose shade differs by a step between an
# active and an inactive window).
width=0 height=0
for _ in $(seq 100); do
  screenshot "$shot"
  read -r width height < <(convert "$shot" -crop +0+40 +repage -fuzz 2% -fill black \
    +opaque '#EEEEEE' -fill white -opaque '#EEEEEE' -trim -format '%w %h\n' info: 2>/dev/null ||
    echo 0 0)
  if [ "$width" -ge 300 ] && [ "$height" -ge 200 ]; then break; fi
  sleep 0.1
done
[ "$width" -ge 300 ] && [ "$height" -ge 200 ] ||
  fail "the screenshot $shot shows no window (${width}x${height})"
echo "ok: the screenshot shows a ${width}x${height} window (kept as $shot)"

expect_saved_at_sigterm Video=4000 Audio=192 Time=7200 Size=4700000 Hosei=1 Per=5
echo "ok: SIGTERM under headless Wayland saves the values and the process dies of it"
kill "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
WESTON_PID=
rm -rf "$XDG_RUNTIME_DIR"

# ---- With a seat: Tab from the size's clear button into the KByte edit,
# 1234, Tab; then F1, which without a help viewer shows the failure message:
# once that box is up, the keys before it have been handled.
start_weston x11
write_settings "$ini" Video=4000 Audio=192 Time=7200 Size=4700000 Hosei=1
start_app
wait_toplevel "$log" "$title" >/dev/null
# The compositor hands the keyboard to the new window once it maps.
wait_log "$log" 'wl_keyboard@[0-9]+\.enter\(' >/dev/null
send_keys Tab 1 2 3 4 Tab F1
wait_toplevel "$log" "Vellumbrix" >/dev/null
expect_saved_at_sigterm Video=4000 Audio=192 Time=7200 Size=1234 Hosei=1 Per=3
echo "ok: a size typed under Wayland is saved at SIGTERM, the message box open then closed first"

# The window's caption is the view's own, drawn from the window's styles:
# the whole title, the close box, no minimize or maximize button. Qt's
# decoration drew those two, cut the title short, and its maximize button
# on this window of fixed size was a protocol error that ended the program.
# A click where that button was does nothing; the program runs on.
start_app
wait_toplevel "$log" "$title" >/dev/null
wait_log "$log" 'wl_keyboard@[0-9]+\.enter\(' >/dev/null
# The title's ink (the highlighted text's white) right of the icon: a title
# cut or shortened to fit ends at the close box; the whole one ends well
# clear of it.
caption= iw=0 ink_right=0 close_left=0
for _ in $(seq 100); do
  screenshot "$WORK/caption.png"
  # The active caption's colour (the palette's highlight).
  caption=$(convert "$WORK/caption.png" -fuzz 3% -fill black +opaque '#308CC6' -fill white \
    -opaque '#308CC6' -trim -format '%w %h %X %Y' info: 2>/dev/null || true)
  read -r cw ch cx cy <<<"${caption//+/}"
  if [ "${cw:-0}" -ge 300 ] && [ "${cw:-0}" -lt 400 ] && [ "${ch:-0}" -ge 16 ] && [ "${ch:-0}" -lt 40 ]; then
    read -r iw _ ix _ <<<"$(convert "$WORK/caption.png" \
      -crop "$((cw - 24 - ch))x${ch}+$((cx + 24))+${cy}" +repage -fuzz 1% -fill black \
      +opaque white -trim -format '%w %h %X %Y' info: | tr -d +)"
    ink_right=$((cx + 24 + ix + iw))
    close_left=$((cx + cw - ch))
    [ "$iw" -ge 100 ] && break
  fi
  sleep 0.1
done
[ "${cw:-0}" -ge 300 ] || fail "no caption of the window's width on the screen ($caption)"
[ "$iw" -ge 100 ] && [ "$ink_right" -lt "$((close_left - 16))" ] ||
  fail "the title is cut: its ink is ${iw} pixels wide and ends at $ink_right, the close box starts at $close_left"
echo "ok: the caption shows the whole title (${iw} pixels of ink, clear of the close box)"
DISPLAY="$XVFB_DISPLAY" xdotool mousemove --window "$WESTON_WINDOW" "$((cx + cw - 40))" "$((cy + ch / 2))" \
  click 1
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after a click on its caption: $(grep -i error "$log")"
grep -q -- '-> xdg_toplevel@[0-9]*\.set_maximized' "$log" && fail "the window asked to be maximized"
grep -q -- '-> xdg_toplevel@[0-9]*\.set_minimized' "$log" && fail "the window asked to be minimized"
expect_saved_at_sigterm Video=4000 Audio=192 Time=7200 Size=1234 Hosei=1 Per=3
echo "ok: a click where Qt's maximize button was leaves the program running"

# The system menu (Alt+Space): a popup on the main window's surface with a
# grab of the seat. A opens the about box: a toplevel whose parent is the
# main window. SIGTERM with the box open ends both and saves.
start_app
main=$(wait_toplevel "$log" "$title")
surface=$(wait_log "$log" "-> xdg_surface@[0-9]+\\.get_toplevel\\(new id $main\\)" |
  sed 's/.*-> \(xdg_surface@[0-9]*\).*/\1/')
wait_log "$log" 'wl_keyboard@[0-9]+\.enter\(' >/dev/null
send_keys alt+space
popup=$(wait_log "$log" "get_popup\\(new id xdg_popup@[0-9]+, $surface, " |
  sed 's/.*new id \(xdg_popup@[0-9]*\).*/\1/')
wait_log "$log" "-> $popup\\.grab\\(wl_seat" >/dev/null
send_keys a
about=$(wait_toplevel "$log" "Vellumbrixのﾊﾞｰｼﾞｮﾝ情報")
grep -qF -- "-> $about.set_parent($main)" "$log" || fail "the about box is no transient window of the main window"
expect_saved_at_sigterm Video=4000 Audio=192 Time=7200 Size=1234 Hosei=1 Per=3
echo "ok: under Wayland the system menu is a popup of the main window, the about box its transient window"

# The compositor goes away under the program (the desktop session ends): Qt
# ends the process with status 1 from its event thread; the size typed and
# taken in is saved before it ends. Under the sanitizers, what the window
# system's libraries still hold then is not the program's leak.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
printf '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=4700000\r\nHosei=1\r\nPer=3\r\n' >"$ini"
start_app
wait_toplevel "$log" "$title" >/dev/null
wait_log "$log" 'wl_keyboard@[0-9]+\.enter\(' >/dev/null
send_keys Tab 1 2 3 4 Tab F1
box=$(wait_toplevel "$log" "Vellumbrix")
# Enter answers the failure message, once the compositor has given the box
# the keyboard (an enter after its title, which comes before its first
# frame); its toplevel's destruction shows that the main window's run is
# back.
box_has_keyboard() {
  awk -v title="-> $box.set_title(" 'index($0, title) { found = 0; on = 1 }
    on && /wl_keyboard@[0-9]+\.enter\(/ { found = 1 } END { exit !found }' "$log"
}
wait_until "the message box never got the keyboard" box_has_keyboard
send_keys Return
wait_log "$log" "-> $box\\.destroy\\(\\)" >/dev/null
kill -KILL "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
WESTON_PID=
wait_exit
[ "$APP_STATUS" = 1 ] || fail "after the compositor went the exit status was $APP_STATUS, not 1"
expect_bytes "$ini" '[Value]\r\nVideo=4000\r\nAudio=192\r\nTime=7200\r\nSize=1234\r\nHosei=1\r\nPer=3\r\n'
echo "ok: the compositor going away saves the values taken in"
