#!/usr/bin/env bash
# Installed where the user may not write (a root-owned folder with a
# root-owned settings file), the calculator run by an ordinary user keeps
# that user's values in a per-user copy under ~/.config/vellumbrix/, which
# starts as a copy of the file beside the executable; that file stays as it
# is. Needs root, to create the ordinary user; skips (77) otherwise.
# Usage: per_user_test.sh <Vellumbrix.EXE>
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: needs root to create an ordinary user and a root-owned install"
  exit 77
fi
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/values.sh"
exe=$1
title="Vellumbrix for making DVD"

user="vbx$$"
useradd --no-create-home --shell /usr/sbin/nologin "$user" || fail "useradd $user"
trap 'userdel "$user" 2>/dev/null || true; cleanup' EXIT

start_xvfb
start_wm stock
chmod 755 "$WORK"
prefix="$WORK/prefix"
mkdir -m 755 "$prefix"
cp "$exe" "$prefix/Vellumbrix.EXE"
beside="$prefix/Vellumbrix.INI"
printf '[Recent File List]\r\nFile1=C:\\a.txt\r\n' >"$beside"
chmod 644 "$beside"
cp "$beside" "$WORK/beside"
home="$WORK/home"
mkdir "$home"
chown "$user:" "$home"
copy="$home/.config/vellumbrix/Vellumbrix.INI"

run_as_user() {
  start_app setpriv --reuid="$user" --regid="$user" --init-groups \
    env -u XDG_CONFIG_HOME HOME="$home" "$prefix/Vellumbrix.EXE"
}

# First start: the defaults; the save creates the copy from the file beside
# the executable, its other section kept.
run_as_user
id=$(wait_window "$title")
send_keys "$id" Escape
wait_exit
# (The toolkit's exit step rewrites the recent-file list, at the end.)
cmp -s "$copy" <(settings_text; printf '[Recent File List]\r\nFile1=C:\\a.txt\r\n') ||
  fail "the user's copy differs: $(od -c "$copy")"
cmp -s "$beside" "$WORK/beside" || fail "the file beside the executable changed"
[ "$(ls -A "$prefix" | tr '\n' ' ')" = "Vellumbrix.EXE Vellumbrix.INI " ] || fail "litter in the install: $(ls -A "$prefix")"
echo "ok: the first save makes the user's copy"

# Second start: a size typed and taken in with Enter is saved in the copy.
run_as_user
id=$(wait_window "$title")
send_keys "$id" Tab 5 Return  # the focus starts on the size's clear button; Tab: the KByte edit
wait_exit
grep -q $'^Size=5\r$' "$copy" || { od -c "$copy" >&2; fail "the typed size was not saved"; }
cmp -s "$beside" "$WORK/beside" || fail "the file beside the executable changed"
cp "$copy" "$WORK/expected"
echo "ok: the user's values are saved in the copy"

# Third start: it opens with the copy's values (Enter reads them back unchanged).
run_as_user
id=$(wait_window "$title")
send_keys "$id" Tab Return
wait_exit
cmp -s "$copy" "$WORK/expected" || { od -c "$copy" >&2; fail "the start did not read the copy"; }
echo "ok: the next start reads the user's copy"
