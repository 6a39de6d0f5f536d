# Shared by the real-window tests of the Windows build: reading its dialogs
# with the inspector. Source it after xvfb.sh (which starts Wine:
# start_wine). WINE_INSPECT names the inspector (platform/win32/tests/inspect).

# The inspector's lines for the open dialogs (all of them, or the one with
# the title given), without the carriage returns of the console.
inspect() {
  wine "$WINE_INSPECT" "$@" | tr -d '\r'
}

# A field of an inspector line: the value of key=<value> (quoted values with
# their quotes).
field() {
  local line=$1 key=$2
  sed -E "s/.* ${key}=(\"([^\"]|\\\\\")*\"|[^ ]*).*/\\1/" <<<" $line"
}

# Clicks the middle of the control with identifier `id` in the dialog `title`
# whose client area is the X window `window`.
click_control() {
  local window=$1 title=$2 id=$3 line rect x y w h
  line=$(inspect --title "$title" | grep -E "^control .* id=${id} " | head -n1)
  [ -n "$line" ] || fail "no control $id in '$title'"
  rect=$(field "$line" rect)
  IFS=, read -r x y w h <<<"$rect"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
}

# Waits until the dialog `title` has a control line matching each pattern
# (extended regular expressions after "control "); fails after a few seconds.
wait_controls() {
  local title=$1 lines= missing= pattern
  shift
  for _ in $(seq 50); do
    lines=$(inspect --title "$title" || true)
    missing=
    for pattern in "$@"; do
      grep -q -E "^control .*${pattern}" <<<"$lines" || missing=$pattern
    done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  fail "in '$title', no control '$missing': $lines"
}
