#!/usr/bin/env bash
# The command's own options, with no display of any kind: --help and
# --version print and exit 0 (also among Qt's options, and not after "--"),
# a failed write exits 1, and without them the same environment cannot open
# the window at all, so no display was there to be found.
# Usage: command_line_test.sh <Vellumbrix.EXE>
set -uo pipefail
exe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
bare() { env -i PATH=/usr/bin:/bin HOME="${HOME:-/}" LANG=C.UTF-8 "$exe" "$@"; }

for args in "--version" "-platform xcb --version" "--version --help"; do
  # shellcheck disable=SC2086
  out=$(bare $args 2>&1) || fail "vellumbrix $args exited $?: $out"
  [ "$(head -n1 <<<"$out")" = "vellumbrix (Vellumbrix) 1.1.0" ] ||
    fail "vellumbrix $args printed: $out"
  grep -qx 'Copyright (C) 2026 Vellumbrix developers' <<<"$out" || fail "no copyright line: $out"
done
out=$(bare --help 2>&1) || fail "vellumbrix --help exited $?: $out"
for says in 'Usage: vellumbrix [OPTION]... [QT-OPTION]...' '--version  output version information and exit' \
    'vellumbrix-calc(1)'; do
  grep -qF -- "$says" <<<"$out" || fail "--help does not say $says: $out"
done
[ "$(bare --help 2>/dev/null | wc -c)" -gt 200 ] || fail "--help printed too little"

if [ -w /dev/full ]; then
  err=$(bare --version 2>&1 >/dev/full)
  status=$?
  [ "$status" = 1 ] || fail "--version into a full disk exited $status"
  grep -q '^vellumbrix: write error' <<<"$err" || fail "--version into a full disk said: $err"
fi

# Without them, or with them only after "--", Qt looks for a display and
# finds none.
for args in "" "-- --version"; do
  # shellcheck disable=SC2086
  out=$(timeout 20 env -i PATH=/usr/bin:/bin HOME="${HOME:-/}" "$exe" $args 2>&1) &&
    fail "vellumbrix $args started without a display"
  grep -q 'vellumbrix (Vellumbrix)' <<<"$out" && fail "vellumbrix $args printed the version"
done
echo "ok: --help and --version without a display"
