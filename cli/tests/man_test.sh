#!/usr/bin/env bash
# The manual page of vellumbrix-calc: it formats without a single warning
# for any terminal, the C locale's ASCII too,
# names the program's version and every option its --help lists, and is
# installed with the program.
# Usage: man_test.sh <build dir>
set -euo pipefail
build=$1
page="$build/cli/vellumbrix-calc.1"
exe="$build/cli/vellumbrix-calc"
fail() { echo "FAIL: $*" >&2; exit 1; }

for device in ascii latin1 utf8; do
  warnings=$(groff -man -T"$device" -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -T$device warns: $warnings"
done
# As man shows it in the C locale, and in UTF-8.
for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man in the $locale locale warns: $warnings"
done
text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null) || fail "man -l cannot show the page"

version=$("$exe" --version)
grep -q "Vellumbrix ${version##* }" <<<"$text" || fail "the page does not name version ${version##* }"
for option in $("$exe" --help | grep -oE -- '(^|[ ,])-(-[a-z]+|[a-zA-Z])\b' | tr -d ' ,' | sort -u); do
  grep -qE -- "(^|[^-a-z])$option([^-a-z]|$)" <<<"$text" || fail "the page does not name $option"
done
for unit in '1K = 1024' '1K = 1000' 'video_bps' '10080000 bit/s' '9800000 bit/s' '8400 MB' \
    LC_MESSAGES POSIXLY_CORRECT ambiguous; do
  grep -qF -- "$unit" <<<"$text" || fail "the page does not say $unit"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component cli >/dev/null
[ -x "$prefix/bin/vellumbrix-calc" ] || fail "vellumbrix-calc is not installed"
installed="$prefix/share/man/man1/vellumbrix-calc.1"
[ -f "$installed" ] || fail "the page is not installed in share/man/man1"
cmp -s "$installed" "$page" || fail "the installed page differs from the built one"
echo "ok: the manual page"
