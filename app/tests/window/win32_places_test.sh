#!/usr/bin/env bash
# The Windows build keeps its values wherever it is installed, under Wine in
# a real X window: in a folder whose path is longer than the platform's 260
# characters, in a folder whose name has characters outside code page 932,
# and in a folder the program cannot write, where a per-user copy in
# %APPDATA%\Vellumbrix starts as the file beside the executable and takes the
# values, the shared file untouched. Each place: a value typed and taken in
# with Enter is written, and the next start shows it.
# The folder that cannot be written: immutable (chattr +i) when run as root,
# whom Wine's file access, like the host's, lets write past a missing write
# permission; without write permission otherwise. The test first shows that
# Wine itself cannot make a file there.
# Usage: win32_places_test.sh <Vellumbrix.EXE> <inspect.exe> <Wine prefix>
set -euo pipefail
exe=$1
export WINE_INSPECT=$2
prefix=$3
here=$(dirname "$0")
source "$here/xvfb.sh"
source "$here/wine.sh"

LOCKED=()
unlock() {
  local path
  for path in "${LOCKED[@]}"; do
    chattr -i "$path" 2>/dev/null || chmod u+w "$path" 2>/dev/null || true
  done
}
trap 'unlock; stop_wine; cleanup' EXIT

# Takes the right to write `path` away from the user running the program.
lock() {
  local path=$1
  LOCKED+=("$path")
  if [ "$(id -u)" -eq 0 ]; then
    chattr +i "$path" || fail "chattr +i $path (the file system must keep attributes)"
  else
    chmod a-w "$path"
  fi
}

# The Windows form of a path of this machine, on Wine's drive Z:.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

title='Vellumbrix for making DVD'

type_into() {
  local window=$1 id=$2 digits=$3
  click_control "$window" "$title" "$id"
  xdotool key --clearmodifiers End BackSpace
  xdotool type --delay 30 "$digits"
}

# Runs the program in `folder` twice: the first time the video rate is typed
# and taken in with Enter; the second time it must show it, and is closed
# with Escape.
save_and_read_back() {
  local folder=$1 rate=$2 window
  start_app wine "$(windows_path "$folder/Vellumbrix.EXE")"
  window=$(wait_window "$title")
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  type_into "$window" 1000 "$rate"
  wait_controls "$title" "id=1000 .* cp932=$(printf '%s' "$rate" | od -An -tx1 | tr -d ' \n' |
    tr a-f A-F) "
  send_keys "$window" Return
  wait_exit
  [ "$APP_STATUS" -eq 0 ] || fail "the program in $folder ended with $APP_STATUS"

  start_app wine "$(windows_path "$folder/Vellumbrix.EXE")"
  window=$(wait_window "$title")
  wait_controls "$title" "id=1000 .* cp932=$(printf '%s' "$rate" | od -An -tx1 | tr -d ' \n' |
    tr a-f A-F) "
  send_keys "$window" Escape
  wait_exit
}

start_xvfb
start_wm stock
start_wine "$prefix"

values='[Value]\r\nVideo=%s\r\nAudio=0\r\nTime=0\r\nSize=0\r\nHosei=0\r\nPer=3\r\n'

# Folders beside the executable that the user may write: the file is
# written there, and nothing else is left.
long="$WORK/$(printf 'l%.0s' $(seq 150))/$(printf 'm%.0s' $(seq 150))"
named="$WORK/Müller 한글"
rate=4000
for folder in "$long" "$named"; do
  mkdir -p "$folder"
  cp "$exe" "$folder/Vellumbrix.EXE"
  save_and_read_back "$folder" "$rate"
  expect_bytes "$folder/Vellumbrix.INI" "${values//%s/$rate}"
  [ "$(ls -A "$folder" | tr '\n' ' ')" = "Vellumbrix.EXE Vellumbrix.INI " ] ||
    fail "litter in $folder: $(ls -A "$folder")"
  echo "ok: saved beside the executable in a folder of ${#folder} characters: $folder"
  rate=$((rate + 1))
done
[ "${#long}" -gt 260 ] || fail "the long folder is only ${#long} characters"

# A folder the program cannot write, with a shared file that holds another
# section: the values go to the per-user copy, which keeps that section.
locked="$WORK/locked"
mkdir "$locked"
cp "$exe" "$locked/Vellumbrix.EXE"
shared='[Recent File List]\r\nFile1=C:\\a.txt\r\n[Value]\r\nAudio=128\r\n'
printf "$shared" >"$locked/Vellumbrix.INI"
lock "$locked/Vellumbrix.INI"
lock "$locked"
if wine cmd /c "echo x > $(windows_path "$locked")\\probe.txt" >/dev/null 2>&1 &&
   [ -e "$locked/probe.txt" ]; then
  fail "Wine can write the locked folder"
fi
if wine cmd /c "echo x >> $(windows_path "$locked")\\Vellumbrix.INI" >/dev/null 2>&1 &&
   ! cmp -s "$locked/Vellumbrix.INI" <(printf "$shared"); then
  fail "Wine can write the locked file"
fi
appdata=$(wine cmd /c echo %APPDATA% | tr -d '\r\n')
copy="$(winepath -u "$appdata" | tr -d '\r\n')/Vellumbrix/Vellumbrix.INI"
rm -rf "$(dirname "$copy")"  # a run before this one's (the prefix stays)
save_and_read_back "$locked" 5000
# (The platform's writer puts the section it changes first.) The shared
# audio rate was read from the shared file, and is kept.
expect_bytes "$copy" \
  '[Value]\r\nAudio=128\r\nVideo=5000\r\nTime=0\r\nSize=0\r\nHosei=0\r\nPer=3\r\n[Recent File List]\r\nFile1=C:\\a.txt\r\n'
cmp -s "$locked/Vellumbrix.INI" <(printf "$shared") || fail "the shared file changed"
[ "$(ls -A "$locked" | tr '\n' ' ')" = "Vellumbrix.EXE Vellumbrix.INI " ] ||
  fail "litter in $locked: $(ls -A "$locked")"
echo "ok: a folder that cannot be written keeps the values in $appdata\\Vellumbrix"
echo "PASS"
