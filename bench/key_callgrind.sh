#!/usr/bin/env bash
# Instructions per key, where key_paint.sh gives times: the same keys (a
# digit, then BackSpace, into the seconds edit holding 540) typed into
# Vellumbrix.EXE and into the bare dialog's QLineEdit, each program run
# under callgrind with the counting on only while the keys are typed. Both
# programs' carets blink every half second: each key settles for only 50 ms,
# so that few blinks' paintings are counted. Prints the instructions per key
# (its press and its release) of both and keeps the profiles for
# callgrind_annotate.
# Usage: bench/key_callgrind.sh [-p PAIRS] [build dir] [profile folder]
#        (defaults: 20 pairs, build/default, a new temporary folder)
set -euo pipefail
pairs=20
while getopts p: opt; do
  case $opt in
    p) pairs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-build/default}
keep=${2:-$(mktemp -d)}
mkdir -p "$keep"
bare="$build/bench/bare_dialog"
driver="$build/bench/key_paint"
app="$build/app/Vellumbrix.EXE"
for p in "$bare" "$driver" "$app"; do [ -x "$p" ] || { echo "missing $p: build first" >&2; exit 1; }; done
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$app" "$work/Vellumbrix.EXE"
printf '[Value]\r\nTime=540\r\n' >"$work/Vellumbrix.INI"

exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# One program under callgrind: its profile in $2.
profile() {
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$2" "$1" \
    >/dev/null 2>"$work/valgrind.log" &
  local pid=$! id=""
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window from $1:" >&2; cat "$work/valgrind.log" >&2; return 1; }
  sleep 1
  xdotool windowfocus --sync "$id"
  # The seconds edit's centre: (61, 50) of the 183 x 129 dialog units of
  # the client area (base units 7 x 13), below the caption the calculator
  # draws itself.
  local w h client top
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
  w=$WIDTH h=$HEIGHT client=$(((129 * 13 + 4) / 8))
  top=$((h > client ? h - client : 0))
  xdotool mousemove --window "$id" $((w * 61 / 183)) $((top + client * 50 / 129)) click 1
  [ "$1" = "$bare" ] && xdotool type 540
  xdotool key End
  sleep 1
  "$driver" "$id" 2 1000 >/dev/null  # the first keys' font and glyph caches
  callgrind_control -i on "$pid" >/dev/null 2>&1
  "$driver" "$id" "$pairs" 50 >/dev/null
  callgrind_control -i off "$pid" >/dev/null 2>&1
  xdotool key Escape
  wait "$pid" || true
}

profile "$bare" "$keep/bare.callgrind"
profile "$work/Vellumbrix.EXE" "$keep/vellumbrix.callgrind"

total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }
keys=$((2 * pairs))
b=$(total "$keep/bare.callgrind")
a=$(total "$keep/vellumbrix.callgrind")
printf 'keys each: %d (%d digits, %d BackSpaces)\n' "$keys" "$pairs" "$pairs"
printf 'instructions per key: Vellumbrix.EXE %d, bare dialog %d, ratio %s\n' \
  $((a / keys)) $((b / keys)) "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
printf 'profiles: %s\n' "$keep"
