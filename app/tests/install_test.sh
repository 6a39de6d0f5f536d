#!/usr/bin/env bash
# `cmake --install` into a prefix the user owns: the calculator in
# lib/vellumbrix with the command bin/vellumbrix linked to it, vellumbrix-calc,
# both manual pages, the desktop entry naming the command, the icons and the
# AppStream metadata with the version, each valid by the desktop's own
# validators. (window.desktop_launch starts the entry.)
# Usage: install_test.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.vellumbrix.Vellumbrix
exe="$prefix/lib/vellumbrix/Vellumbrix.EXE"
command="$prefix/bin/vellumbrix"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

[ -x "$exe" ] || fail "no executable at $exe"
[ "$(readlink "$command")" = ../lib/vellumbrix/Vellumbrix.EXE ] ||
  fail "bin/vellumbrix is not a relative link to the calculator: $(ls -l "$command")"
[ -x "$prefix/bin/vellumbrix-calc" ] || fail "no vellumbrix-calc"
[ "$(ls -A "$prefix/bin" | tr '\n' ' ')" = "vellumbrix vellumbrix-calc " ] ||
  fail "bin holds more than the two commands: $(ls -A "$prefix/bin")"
for page in vellumbrix vellumbrix-calc; do
  man="$prefix/share/man/man1/$page.1"
  [ -f "$man" ] || fail "no manual page $page(1)"
  warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "$page(1): groff warns: $warnings"
done
text=$(MANWIDTH=80 man -l "$prefix/share/man/man1/vellumbrix.1" 2>/dev/null)
for says in 'Vellumbrix 1.1.0' 'Vellumbrix.INI' 'XDG_CONFIG_HOME/vellumbrix/Vellumbrix.INI' \
    '~/.config/vellumbrix/Vellumbrix.INI' 'EXIT STATUS' 'EXAMPLES' 'vellumbrix-calc(1)'; do
  grep -qF -- "$says" <<<"$text" || fail "vellumbrix(1) does not say $says"
done
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
for size in 16 32 48 64 128; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size}px"
done

grep -qx "Exec=\"$command\"" "$desktop" || fail "Exec does not name the installed command: $(grep Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "Icon key"
grep -q 'DVD作成のための計算機 1.1.0' "$desktop" || fail "version strings missing from the desktop entry"
grep -q '<release version="1.1.0"' "$metainfo" || fail "version missing from the metainfo"
desktop-file-validate "$desktop"
appstreamcli validate --no-net --explain "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo"
echo "ok: installed into a user prefix"
