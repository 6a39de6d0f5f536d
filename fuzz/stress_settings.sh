#!/usr/bin/env bash
# Stress runs of the profile engine, outside the normal tests: the six values
# of section "Value" saved by a separate process (fuzz/settings_writer.cpp),
#   (a) killed with SIGKILL at random points of its save, KILLS times
#       (default 1000): the file must stay whole, each key old or new;
#   (a2) the same with a second link to the file, so that each save writes it
#       in place: the file must be a state of the save or one write cut at
#       some byte, the new text before it and the old after;
#   (b) WRITERS processes (default 50) saving at once: every key must hold a
#       written value, no line cut; again with a second link (in place);
#   (c) a file of random bytes read at 1, 2, 5 and 10 MB, to show the reading
#       time grows linearly;
#   (d) first saves of the per-user copy (a shared file with other sections
#       in a folder the user may not write; as root the saves run as
#       "nobody") killed KILLS times: no copy may be empty or short
#       (fuzz/settings_gaps.cpp);
#   (e) READS key reads (default 1000000) beside a writer that saves in
#       place: no wrong or missing value;
#   (f) in-place saves of values one byte shorter each pass killed SHRINK
#       times (default 2000): no stray tail, only whole lines.
# Builds an optimised, unsanitised helper in build/fuzz-stress with the
# default compiler; the files go to a temporary folder on the disk the
# repository is on (so that the writes really reach a disk).
#
#   fuzz/stress_settings.sh [KILLS [WRITERS [READS [SHRINK]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
writers=${2:-50}
reads=${3:-1000000}
shrink=${4:-2000}

build=build/fuzz-stress
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELLUMBRIX_FUZZ_TARGETS=OFF -DVELLUMBRIX_STRESS_TOOLS=ON >/dev/null
cmake --build "$build" --target settings_writer settings_gaps >/dev/null

work=$(mktemp -d "$PWD/$build/run.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
helper="$build/settings_writer"

echo "== (a) SIGKILL during saves"
"$helper" kill "$work/kill.ini" "$kills"
echo "== (a2) SIGKILL during saves written in place (the file has a second link)"
"$helper" kill-in-place "$work/inplace.ini" "$kills"
echo "== (b) $writers writers at once"
"$helper" concurrent "$work/concurrent.ini" "$writers"
"$helper" concurrent-in-place "$work/concurrent-in-place.ini" "$writers"
echo "== (c) reading a file of random bytes"
"$helper" read "$work/random.ini" 1 2 5 10
gaps="$build/settings_gaps"
echo "== (d) SIGKILL during first saves of the per-user copy"
mkdir "$work/first"
"$gaps" first-save "$work/first" "$kills"
echo "== (e) reads beside a writer that saves in place"
"$gaps" read-beside "$work/beside.ini" "$reads"
echo "== (f) SIGKILL during in-place saves of shorter values"
"$gaps" kill-shrinking "$work/shrinking.ini" "$shrink"
echo "Stress runs passed."
