#!/usr/bin/env bash
# `cmake --install` into a prefix the user owns: the calculator in
# lib/vellumbrix with the command bin/vellumbrix linked to it, vellumbrix-calc,
# both manual pages, the desktop entry naming the command, the icons at their
# sizes and scalable, and the AppStream metadata with the version, each valid
# by the desktop's own validators. (window.desktop_launch starts the entry.)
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

# Each size is drawn for it or a whole multiple of one: the 16-pixel picture
# is not every other pixel of the 32, the 48 is the 16 three times over, the
# 64 and the 128 the 32 twice and four times; the SVG shows the same picture.
icons="$prefix/share/icons/hicolor"
scratch="$prefix/scratch"
mkdir "$scratch"
png() { echo "$icons/${1}x${1}/apps/$id.png"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
convert "$(png 32)" -sample 16x16 "$scratch/sampled.png"
[ "$(differing "$(png 16)" "$scratch/sampled.png")" -gt 0 ] ||
  fail "the 16px icon is sampled from the 32px one"
for pair in 16:48 32:64 32:128; do
  from=${pair%:*} to=${pair#*:}
  convert "$(png "$from")" -scale "$((to / from * 100))%" "$scratch/$to.png"
  [ "$(differing "$(png "$to")" "$scratch/$to.png")" = 0 ] ||
    fail "the ${to}px icon is not the ${from}px one scaled $((to / from)) times"
done
svg="$icons/scalable/apps/$id.svg"
[ -f "$svg" ] || fail "no scalable icon"
rsvg-convert -w 32 -h 32 "$svg" -o "$scratch/svg.png"
error=$(compare -metric RMSE "$scratch/svg.png" "$(png 32)" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
awk -v e="$error" 'BEGIN { exit !(e < 0.12) }' ||
  fail "the SVG at 32px is not the 32px picture (RMSE $error)"
rm -r "$scratch"

grep -qx "Exec=\"$command\"" "$desktop" || fail "Exec does not name the installed command: $(grep Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "Icon key"
grep -q 'DVD作成のための計算機 1.1.0' "$desktop" || fail "version strings missing from the desktop entry"
grep -q '<release version="1.1.0"' "$metainfo" || fail "version missing from the metainfo"
desktop-file-validate "$desktop"
# With the network: every URL it names must answer. Strict: a missing content
# rating or any other hint fails too.
appstreamcli validate --strict --explain "$metainfo"
echo "ok: installed into a user prefix"
