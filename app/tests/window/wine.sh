# Shared by the real-window tests of the Windows build: Wine with a prefix of
# the build's own. Source it after xvfb.sh, then call start_wine.
# WINE_INSPECT names the inspector (platform/win32/tests/inspect).

# Sets up the prefix (created on first use, under the build tree) for this
# display: no debug output, no downloads of Mono or Gecko, and the template
# font's face "ＭＳ Ｐゴシック" given the Japanese font the machine has
# (fonts-ipafont-gothic), as a Japanese Windows has the face itself.
start_wine() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$WORK/wineboot.log")"
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ \
    /d IPAPGothic /f >>"$WORK/wineboot.log" 2>&1 || fail "the font replacement failed"
  wineserver -w
  WINE_STARTED=1
}

stop_wine() {
  if [ -n "${WINE_STARTED:-}" ]; then
    wineserver -k 2>/dev/null || true
    WINE_STARTED=
  fi
}
trap 'stop_wine; cleanup' EXIT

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
