#!/usr/bin/env bash
# Sets up the Wine prefix that the profile tests run the platform's own
# profile functions in, before the first of them: Wine would otherwise make
# the prefix at the first case's first run, and a set-up beside other tests'
# now and then fails to start that program. The one helper of the tests
# that run Wine does the set-up (once, tried twice) and leaves a fresh copy
# at the path given. Skips (77) without Wine.
# Usage: wine_prefix.sh <wine prefix>
command -v wine >/dev/null || exit 77
source "$(dirname "$0")/../../../app/tests/window/xvfb.sh"
start_wine "$1"
wine cmd /c exit 0 || fail "Wine runs no program in $1"
echo "ok: Wine's prefix at $1"
