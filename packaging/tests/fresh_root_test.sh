#!/usr/bin/env bash
# The Debian package on a fresh Debian 12: debootstrap a minimal bookworm
# root, `apt install` the package into it with its dependencies, solve with
# vellumbrix-calc, start the window as `vellumbrix` for an ordinary user (on
# an Xvfb outside the root, whose socket is bound into it), find a saved
# value again at the next start in that user's copy, then `apt remove` it and
# find none of its files left. Needs root and Debian's package repository;
# prints how long each step took.
# Usage: packaging/tests/fresh_root_test.sh [vellumbrix_<version>_amd64.deb]
#        (without one, scripts/package.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "fresh_root_test: needs root (debootstrap, chroot)" >&2; exit 1; }
scripts/deps.sh debootstrap xvfb xauth xdotool
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
title="Vellumbrix for making DVD"

start=$SECONDS
step() { echo "== $(( SECONDS - start ))s: $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=${1:-}
if [ -z "$deb" ]; then
  step "building the package"
  scripts/package.sh >/dev/null
  deb=$(ls build/package/vellumbrix_*_amd64.deb)
fi
deb=$(realpath "$deb")

work=$(mktemp -d)
root="$work/root"
xvfb_pid=
app_pid=
# Unmounts before removing, and removes nothing while a mount is left.
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in "$root/tmp/.X11-unix" "$root/dev/pts" "$root/dev" "$root/proc"; do
    if mountpoint -q "$m" 2>/dev/null; then umount "$m" || umount -l "$m" || true; fi
  done
  if grep -qF " $root/" /proc/self/mounts; then
    echo "fresh_root_test: mounts left under $root; not removing it" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

step "apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt install -y -q "./tmp/$(basename "$deb")" \
  >"$work/install.log" 2>&1 || { tail -30 "$work/install.log" >&2; fail "apt install"; }
grep -E '^(Need to get|After this operation)' "$work/install.log" || true
in_root dpkg-query -W -f='${Status}\n' vellumbrix | grep -q 'install ok installed' ||
  fail "vellumbrix is not installed"
# The package's paths, each with its kind: d a folder, f anything else.
in_root dpkg -L vellumbrix | while IFS= read -r path; do
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then echo "d $path"; else echo "f $path"; fi
done >"$work/files"

step "vellumbrix-calc"
out=$(in_root vellumbrix-calc --audio 448 --time 7200 --size 4700MB)
grep -qx 'video=4697' <<<"$out" || fail "vellumbrix-calc printed: $out"
echo "$out" | head -2

step "the window, as an ordinary user"
in_root useradd --create-home --shell /bin/bash dvduser
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
exec 3>&-
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
copy="$root/home/dvduser/.config/vellumbrix/Vellumbrix.INI"

# Starts `vellumbrix` as the user, sends it keys, waits for it to end.
run_window() {
  chroot --userspec=dvduser:dvduser "$root" /usr/bin/env -i PATH=/usr/bin:/bin \
    HOME=/home/dvduser USER=dvduser LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    vellumbrix >"$work/app.log" 2>&1 &
  app_pid=$!
  local window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "vellumbrix ended: $(cat "$work/app.log")"
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window: $(cat "$work/app.log")"
  local pid
  pid=$(xdotool getwindowpid "$window")
  [ "$(readlink "/proc/$pid/exe")" = "$root/usr/lib/vellumbrix/Vellumbrix.EXE" ] ||
    fail "the window is $(readlink "/proc/$pid/exe")"
  [ "$(stat -c %u "/proc/$pid")" = "$(stat -c %u "$root/home/dvduser")" ] ||
    fail "the window does not run as the user"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers --delay 30 "$@"
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "vellumbrix did not end"
  wait "$app_pid" || fail "vellumbrix exited with $?: $(cat "$work/app.log")"
  app_pid=
}

# A size typed and taken in with Enter (the focus starts on the size's
# clear button; Tab: the KByte edit) goes into the user's copy.
run_window Tab 5 Return
grep -q $'^Size=5\r$' "$copy" || fail "the typed size is not in the user's copy"
[ ! -e "$root/usr/lib/vellumbrix/Vellumbrix.INI" ] || fail "a settings file beside the executable"
cp "$copy" "$work/expected"
# The next start opens with it: Enter takes the shown values in unchanged.
run_window Tab Return
cmp -s "$copy" "$work/expected" || { od -c "$copy" >&2; fail "the next start did not find the size"; }
echo "ok: the value saved is found at the next start"

step "apt remove vellumbrix"
in_root env DEBIAN_FRONTEND=noninteractive apt remove -y -q vellumbrix >"$work/remove.log" 2>&1 ||
  { tail -20 "$work/remove.log" >&2; fail "apt remove"; }
# Every file and link is gone, and so is every folder of the package's own;
# shared folders (/usr/share/icons/hicolor/16x16/apps, ...) stay for others.
left=()
while read -r kind path; do
  if [ "$kind" = f ] && { [ -e "$root$path" ] || [ -L "$root$path" ]; }; then left+=("$path"); fi
  if [ "$kind" = d ] && [[ "$path" == *vellumbrix* ]] && [ -e "$root$path" ]; then left+=("$path"); fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after apt remove: ${left[*]}"
echo "ok: apt remove left none of the package's $(wc -l <"$work/files") paths"
step "done"
