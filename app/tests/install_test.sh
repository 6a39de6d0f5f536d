#!/usr/bin/env bash
# `cmake --install` into a prefix the user owns: the executable, the desktop
# entry pointing at it, the icons and the AppStream metadata with the
# version, each valid by the desktop's own validators.
# Usage: install_test.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.vellumbrix.Vellumbrix
exe="$prefix/bin/Vellumbrix.EXE"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

[ -x "$exe" ] || fail "no executable at $exe"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
for size in 16 32 48 64 128; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size}px"
done

grep -qx "Exec=\"$exe\"" "$desktop" || fail "Exec does not name the installed executable: $(grep Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "Icon key"
grep -q 'DVD作成のための計算機 1.1.0' "$desktop" || fail "version strings missing from the desktop entry"
grep -q '<release version="1.1.0"' "$metainfo" || fail "version missing from the metainfo"
desktop-file-validate "$desktop"
# With the network: every URL it names must answer. Strict: a missing content
# rating or any other hint fails too.
appstreamcli validate --strict --explain "$metainfo"
echo "ok: installed into a user prefix"
