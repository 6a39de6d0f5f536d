#!/usr/bin/env bash
# Sets up the Wine prefix that the profile tests run the platform's own
# profile functions in, before the first of them: Wine would otherwise make
# the prefix at the first case's first run, and a set-up beside other tests'
# now and then fails to start that program. The one helper of the tests
# that run Wine does the set-up (once, tried twice) and leaves a fresh copy
# at the path given, with Wine's server running for it. Skips (77) without
# Wine.
# Usage: wine_prefix.sh <wine prefix>
command -v wine >/dev/null || exit 77
source "$(dirname "$0")/../../../app/tests/window/xvfb.sh"
start_wine "$1"
wine cmd /c exit 0 || fail "Wine runs no program in $1"
# The cases run one Wine program after another. Wine's server for the prefix
# ends a few seconds after its last program, and a program that comes as it
# ends loses its connection ("recvmsg: Connection reset by peer"): the cases
# get a server that stays until 30 s after their last program (started
# once the set-up's own has ended, and left running at this script's exit,
# its output not this test's).
wineserver -w
wineserver -p30 </dev/null >/dev/null 2>&1 || fail "Wine's server for $1 did not start"
WINE_STARTED=
echo "ok: Wine's prefix at $1, its server kept for the cases"
