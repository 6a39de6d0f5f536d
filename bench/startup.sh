#!/usr/bin/env bash
# Start-up time (launch to window mapped on the X server) and peak resident
# memory of Vellumbrix.EXE against a bare Qt dialog holding the same 29
# controls, with public tools only: Xvfb, xev (MapNotify on the root window),
# xdotool (Escape to close), GNU time (peak RSS). The two alternate, with a
# short pause between runs; medians and ratios are printed. Further build
# directories put their Vellumbrix.EXE in the turns too (another commit's
# build, for a comparison in the same run).
# Usage: bench/startup.sh [build dir] [runs] [other build dir...]
#        (defaults: build/default, 15)
set -euo pipefail
build=${1:-build/default}
runs=${2:-15}
others=("${@:3}")
app="$build/app/Vellumbrix.EXE"
bare="$build/bench/bare_dialog"
for p in "$app" "$bare"; do [ -x "$p" ] || { echo "missing $p: build first" >&2; exit 1; }; done

# The one helper of everything that drives real windows: a scratch folder,
# and an Xvfb of its own below.
source "$(dirname "$0")/../app/tests/window/xvfb.sh"
work=$WORK
at_exit 'kill $(jobs -p) 2>/dev/null'
cp "$app" "$work/Vellumbrix.EXE"
for i in "${!others[@]}"; do
  [ -x "${others[$i]}/app/Vellumbrix.EXE" ] || { echo "missing ${others[$i]}/app/Vellumbrix.EXE" >&2; exit 1; }
  mkdir "$work/other$i"
  cp "${others[$i]}/app/Vellumbrix.EXE" "$work/other$i/Vellumbrix.EXE"
done

start_xvfb

# One run: prints "<milliseconds to map> <peak RSS in KiB>".
measure() {
  local fifo="$work/events" log="$work/rss"
  rm -f "$fifo" "$log"
  mkfifo "$fifo"
  xev -root -event substructure >"$fifo" &
  local xev_pid=$!
  exec 4<"$fifo"
  sleep 0.2  # xev has selected the events
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$log" "$@" >/dev/null 2>&1 &
  local pid=$!
  while read -r line <&4; do
    case $line in MapNotify*) break ;; esac
  done
  end=$(date +%s%N)
  exec 4<&-
  kill "$xev_pid" 2>/dev/null || true
  wait "$xev_pid" 2>/dev/null || true
  # The program is GNU time's child; Escape ends it normally.
  local id child
  child=$(pgrep -P "$pid" | head -n1 || true)
  id=$(xdotool search --onlyvisible --pid "$child" 2>/dev/null | head -n1 || true)
  sleep 0.3
  if [ -n "$id" ]; then xdotool windowfocus --sync "$id" key Escape; fi
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  [ -n "$child" ] && kill "$child" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000)) $(cat "$log" 2>/dev/null | tail -n1)"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/app.txt"
: >"$work/bare.txt"
measure "$bare" >/dev/null  # warm the font and library caches
measure "$work/Vellumbrix.EXE" >/dev/null
for i in "${!others[@]}"; do
  : >"$work/other$i.txt"
  measure "$work/other$i/Vellumbrix.EXE" >/dev/null
done
# Each round runs every program once, in turns that swap from round to
# round (the bare dialog first in every other one), so that no program
# always follows the same one.
for round in $(seq "$runs"); do
  if ((round % 2 == 0)); then
    measure "$bare" >>"$work/bare.txt"
    sleep 0.5
  fi
  measure "$work/Vellumbrix.EXE" >>"$work/app.txt"
  sleep 0.5
  for i in "${!others[@]}"; do
    measure "$work/other$i/Vellumbrix.EXE" >>"$work/other$i.txt"
    sleep 0.5
  done
  if ((round % 2 == 1)); then
    measure "$bare" >>"$work/bare.txt"
    sleep 0.5
  fi
done

app_ms=$(awk '{ print $1 / 1000 }' "$work/app.txt" | median)
bare_ms=$(awk '{ print $1 / 1000 }' "$work/bare.txt" | median)
app_kb=$(awk '{ print $2 }' "$work/app.txt" | median)
bare_kb=$(awk '{ print $2 }' "$work/bare.txt" | median)
printf 'runs each:            %d\n' "$runs"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# The median of each round's own ratio to the bare dialog, which the
# machine's slower and faster minutes touch less than the ratio of medians.
round_ratio() { paste -d' ' "$1" "$work/bare.txt" | awk '{ print $1 / $3 }' | median; }
printf 'start-up (median ms): Vellumbrix.EXE %.1f, bare dialog %.1f, ratio %s (rounds: %s)\n' \
  "$app_ms" "$bare_ms" "$(ratio "$app_ms" "$bare_ms")" "$(ratio "$(round_ratio "$work/app.txt")" 1)"
printf 'peak RSS (median KiB): Vellumbrix.EXE %d, bare dialog %d, ratio %s\n' \
  "$app_kb" "$bare_kb" "$(ratio "$app_kb" "$bare_kb")"
for i in "${!others[@]}"; do
  o_ms=$(awk '{ print $1 / 1000 }' "$work/other$i.txt" | median)
  o_kb=$(awk '{ print $2 }' "$work/other$i.txt" | median)
  printf '%s: start-up %.1f ms, ratio %s (rounds: %s); peak RSS %d KiB, ratio %s\n' \
    "${others[$i]}" "$o_ms" "$(ratio "$o_ms" "$bare_ms")" \
    "$(ratio "$(round_ratio "$work/other$i.txt")" 1)" "$o_kb" "$(ratio "$o_kb" "$bare_kb")"
done
