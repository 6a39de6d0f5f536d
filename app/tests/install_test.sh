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
sizes="16 24 32 48 64 128 256"
for size in $sizes; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size}px"
done

# Each size is right at that size. The small ones are drawn pixel by pixel:
# every pixel wholly there or wholly not, and the 16 not every other pixel
# of the 32. The large ones are the SVG rendered at their size, and the SVG
# shows the 32-pixel picture. None is a smaller one scaled up.
icons="$prefix/share/icons/hicolor"
scratch="$prefix/scratch"
mkdir "$scratch"
png() { echo "$icons/${1}x${1}/apps/$id.png"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true; }
for size in 16 24 32 48; do
  alphas=$(convert "$(png "$size")" -alpha extract -unique-colors txt:- | tail -n +2 | wc -l)
  [ "$alphas" -le 2 ] || fail "the ${size}px icon has $alphas levels of opacity: not drawn for its size"
done
convert "$(png 32)" -sample 16x16 "$scratch/sampled.png"
[ "$(differing "$(png 16)" "$scratch/sampled.png")" -gt 0 ] ||
  fail "the 16px icon is sampled from the 32px one"
for to in $sizes; do
  for from in $sizes; do
    [ "$from" -lt "$to" ] && [ $((to % from)) = 0 ] || continue
    convert "$(png "$from")" -scale "$((to / from * 100))%" "$scratch/$to.png"
    [ "$(differing "$(png "$to")" "$scratch/$to.png")" -gt 0 ] ||
      fail "the ${to}px icon is the ${from}px one scaled $((to / from)) times"
  done
done
svg="$icons/scalable/apps/$id.svg"
[ -f "$svg" ] || fail "no scalable icon"
for size in 32 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$scratch/svg.png"
  error=$(rmse "$scratch/svg.png" "$(png "$size")")
  limit=0.001
  [ "$size" = 32 ] && limit=0.12  # drawn by hand, against the SVG's smooth edges
  awk -v e="$error" -v l="$limit" 'BEGIN { exit !(e < l) }' ||
    fail "the SVG at ${size}px is not the ${size}px picture (RMSE $error)"
done
rm -r "$scratch"

grep -qx "Exec=\"$command\"" "$desktop" || fail "Exec does not name the installed command: $(grep Exec= "$desktop")"
grep -qx "Icon=$id" "$desktop" || fail "Icon key"
grep -qx 'Comment\[ja\]=DVD作成のための計算機' "$desktop" || fail "the Japanese comment: $(grep 'Comment\[ja\]' "$desktop")"
grep -q '<release version="1.1.0"' "$metainfo" || fail "version missing from the metainfo"
# The developer is a name, the summary does not repeat the program's, and
# both commands are named.
grep -qx '  <developer_name>Vellumbrix developers</developer_name>' "$metainfo" ||
  fail "developer_name: $(grep developer_name "$metainfo")"
summary=$(sed -n 's|^  <summary>\(.*\)</summary>$|\1|p' "$metainfo")
[ -n "$summary" ] && ! grep -qi vellumbrix <<<"$summary" || fail "the summary: $summary"
for binary in vellumbrix vellumbrix-calc; do
  grep -qx "    <binary>$binary</binary>" "$metainfo" || fail "<provides> does not name $binary"
done
desktop-file-validate "$desktop"
# With the network: every URL it names must answer. Strict: a missing content
# rating or any other hint fails too.
appstreamcli validate --strict --explain "$metainfo"
echo "ok: installed into a user prefix"
