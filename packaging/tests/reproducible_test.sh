#!/usr/bin/env bash
# The Debian packages built twice on this machine, by scripts/package.sh in
# two folders of different names and depths, are byte for byte the same;
# where not, diffoscope (when installed) shows how they differ.
# Both builds leave out the tests (nocheck): they put nothing into the
# packages (a build with them makes the same bytes), and the fresh-root
# test's build runs them. Only the first is checked with lintian: the
# second is the same bytes or the test fails.
# (`fresh_root_test.sh --reproducible` makes the same comparison with its
# own build and a second one in a copy of its build root, as CI runs it.)
# Usage: packaging/tests/reproducible_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source packaging/tests/same_debs.sh
export DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The two builds side by side. The second starts once the first has
# installed what it needs (it has copied the tree to build), so that two
# package installs do not meet.
scripts/package.sh "$work/one" >"$work/one.log" 2>&1 &
one=$!
for _ in $(seq 1200); do
  compgen -G "$work/one/vellumbrix-*/debian" >/dev/null && break
  kill -0 "$one" 2>/dev/null || break
  sleep 0.5
done
compgen -G "$work/one/vellumbrix-*/debian" >/dev/null || kill -0 "$one" 2>/dev/null ||
  { wait "$one" || true; tail -30 "$work/one.log" >&2; fail "first build"; }
status=0
scripts/package.sh --no-lintian "$work/second/build" >"$work/two.log" 2>&1 || status=$?
wait "$one" || { tail -30 "$work/one.log" >&2; fail "first build"; }
[ "$status" = 0 ] || { tail -30 "$work/two.log" >&2; fail "second build"; }
same_debs "$work/one" "$work/second/build"
