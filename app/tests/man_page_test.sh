#!/usr/bin/env bash
# The manual page of vellumbrix: it formats without a warning for every
# terminal (the C locale's ASCII as well as UTF-8), names the calculate
# button in either, and its FILES are absolute paths, the installed page's
# under the prefix it was installed to.
# Usage: man_page_test.sh <build dir>
set -euo pipefail
build=$1
page="$build/app/vellumbrix.1"
fail() { echo "FAIL: $*" >&2; exit 1; }

for device in ascii latin1 utf8; do
  warnings=$(groff -man -T"$device" -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -T$device warns: $warnings"
done
# man as a user runs it, with its own choice of device for the locale; wide
# and with single spaces, so that no line is broken or justified.
show() { LC_ALL=$1 MANWIDTH=200 man -l "$2" 2>"$scratch/warnings" | sed 's/\([^ ]\)  */\1 /g'; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ascii=$(show C "$page")
[ ! -s "$scratch/warnings" ] || fail "man in the C locale warns: $(cat "$scratch/warnings")"
utf8=$(show C.UTF-8 "$page")
[ ! -s "$scratch/warnings" ] || fail "man in C.UTF-8 warns: $(cat "$scratch/warnings")"
grep -qF 'press Keisan (calculate):' <<<"$ascii" || fail "the C locale's page lacks the button's name"
grep -qF 'press 計算 (calculate):' <<<"$utf8" || fail "the UTF-8 page lacks the button's name"
LC_ALL=C grep -q '[^ -~]' <<<"$ascii" && fail "the C locale's page is not ASCII"

# The tags of FILES: each an absolute path (or one in the home folder).
files() {
  awk '/^FILES/ { f = 1; next } /^[A-Z]/ { f = 0 } f && /^       [^ ]/ { sub(/^ +/, ""); print }' <<<"$1"
}
check_files() {  # <rendered page> <prefix>
  local tags
  tags=$(files "$1")
  [ -n "$tags" ] || fail "no FILES"
  while read -r tag; do
    case $tag in
      /* | '~/'*) ;;
      *) fail "FILES names $tag, not an absolute path" ;;
    esac
  done <<<"$tags"
  grep -qxF "$2/lib/vellumbrix/Vellumbrix.INI" <<<"$tags" ||
    fail "FILES does not name $2/lib/vellumbrix/Vellumbrix.INI: $tags"
}
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
check_files "$ascii" "$configured"
prefix="$scratch/some prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
check_files "$(show C "$prefix/share/man/man1/vellumbrix.1")" "$prefix"
[ ! -s "$scratch/warnings" ] || fail "the installed page warns: $(cat "$scratch/warnings")"
echo "ok: the manual page of vellumbrix"
