#!/usr/bin/env bash
# The Debian packages built twice, by scripts/package.sh in two folders of
# different names and depths, are byte for byte the same; where not,
# diffoscope (when installed) shows how they differ.
# Usage: packaging/tests/reproducible_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

scripts/package.sh "$work/one" >"$work/one.log" 2>&1 || { tail -30 "$work/one.log" >&2; fail "first build"; }
scripts/package.sh "$work/second/build" >"$work/two.log" 2>&1 ||
  { tail -30 "$work/two.log" >&2; fail "second build"; }
count=0
for deb in "$work"/one/*.deb; do
  other="$work/second/build/$(basename "$deb")"
  [ -f "$other" ] || fail "the second build has no $(basename "$deb")"
  if ! cmp -s "$deb" "$other"; then
    command -v diffoscope >/dev/null && diffoscope "$deb" "$other" >&2 || true
    fail "$(basename "$deb") differs between the two builds"
  fi
  count=$((count + 1))
done
[ "$count" = 4 ] || fail "$count packages built, not 4"
echo "ok: the $count packages are identical from two folders"
