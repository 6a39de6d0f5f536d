#!/usr/bin/env bash
# Key to paint: from an XTest key press to the window's first Damage event
# (bench/key_paint.cpp), typing into the seconds edit of Vellumbrix.EXE and
# into the same place of the bare Qt dialog's QLineEdit (bench/bare_dialog),
# on one Xvfb server. Each run starts the program, clicks the field, which
# holds 540, presses End, then times PAIRS digits each followed by
# BackSpace; the programs take turns, ROUNDS times. Medians and ratios to
# the bare line edit are printed; "settled" is to each key's last Damage
# event before the window settled (in the calculator, the other fields a
# key changes drawn too).
# Further build directories put their Vellumbrix.EXE beside the first's in
# the same run (a build of another commit, for a comparison).
# Usage: bench/key_paint.sh [-p PAIRS] [-r ROUNDS] [build dir] [other build dir...]
#        (defaults: 20 pairs, 4 rounds, build/default: 80 digits and 80
#        BackSpaces each). For one core: taskset -c N bench/key_paint.sh ...
set -euo pipefail
pairs=20
rounds=4
while getopts p:r: opt; do
  case $opt in
    p) pairs=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- build/default
bare="$1/bench/bare_dialog"
driver="$1/bench/key_paint"
for p in "$bare" "$driver"; do [ -x "$p" ] || { echo "missing $p: build first" >&2; exit 1; }; done

# The one helper of everything that drives real windows: a scratch folder,
# and an Xvfb of its own below.
source "$(dirname "$0")/../app/tests/window/xvfb.sh"
work=$WORK
at_exit 'kill $(jobs -p) 2>/dev/null'

# The programs: the bare dialog, then each build's calculator in a folder of
# its own (its settings file beside it).
names=(bare)
programs=("$bare")
n=0
for dir in "$@"; do
  [ -x "$dir/app/Vellumbrix.EXE" ] || { echo "missing $dir/app/Vellumbrix.EXE: build first" >&2; exit 1; }
  n=$((n + 1))
  mkdir "$work/app$n"
  cp "$dir/app/Vellumbrix.EXE" "$work/app$n/Vellumbrix.EXE"
  printf '[Value]\r\nTime=540\r\n' >"$work/app$n/Vellumbrix.INI"
  names+=("$dir")
  programs+=("$work/app$n/Vellumbrix.EXE")
done

# The server keeps running between the programs (start_xvfb: no reset when
# the last client leaves, which would refuse the next one for a moment).
start_xvfb

# One run of program $1: its key timings appended to $2.
run() {
  "$1" >/dev/null 2>"$work/stderr" &
  local pid=$! id=""
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] || { echo "no window from $1:" >&2; cat "$work/stderr" >&2; kill "$pid" 2>/dev/null; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$id"
  # The seconds edit's centre (44, 43, 34 x 14 dialog units), below the
  # caption the calculator draws itself.
  local px py
  read -r px py <<<"$(control_point "$id" 44 43 34 14)"
  xdotool mousemove --window "$id" "$px" "$py" click 1
  # Both fields hold 540 (the calculator's from its settings file), the
  # caret at the end.
  [ "$1" = "$bare" ] && xdotool type 540
  xdotool key End
  sleep 0.5
  "$driver" "$id" "$pairs" >>"$2"
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

for i in "${!programs[@]}"; do
  : >"$work/keys$i"
  run "${programs[$i]}" /dev/null # warm the font and library caches
done
for _ in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    run "${programs[$i]}" "$work/keys$i"
    sleep 0.3
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
of() { awk -v k="$1" '$1 == k || k == "all" { print $2 }' "$2" | median; }
# The last damage of each key: the whole answer drawn.
settled() { awk '{ print $3 }' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

printf 'keys each: %d digits, %d BackSpaces\n' $((pairs * rounds)) $((pairs * rounds))
printf '%-28s %10s %10s %10s %7s %7s %10s %7s\n' program 'digit µs' 'back µs' 'all µs' digit× all× \
  'settled µs' settled×
bare_digit=$(of digit "$work/keys0")
bare_all=$(of all "$work/keys0")
bare_settled=$(settled "$work/keys0")
for i in "${!programs[@]}"; do
  d=$(of digit "$work/keys$i")
  b=$(of back "$work/keys$i")
  a=$(of all "$work/keys$i")
  s=$(settled "$work/keys$i")
  printf '%-28s %10.0f %10.0f %10.0f %7s %7s %10.0f %7s\n' "${names[$i]}" "$d" "$b" "$a" \
    "$(ratio "$d" "$bare_digit")" "$(ratio "$a" "$bare_all")" "$s" "$(ratio "$s" "$bare_settled")"
done
