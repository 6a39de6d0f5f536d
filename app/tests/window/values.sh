# The saved values for the window scripts, from the program's own table
# through ui_facts (VELLUMBRIX_UI_FACTS, set where the tests are registered),
# so that no script spells the file out. Sourced after xvfb.sh (for fail).

[ -x "${VELLUMBRIX_UI_FACTS:-}" ] ||
  { echo "FAIL: VELLUMBRIX_UI_FACTS names no ui_facts program: '${VELLUMBRIX_UI_FACTS:-}'" >&2; exit 1; }

# settings_text [KEY=VALUE...]: the file the program writes for these values,
# every other one at its default, on standard output.
settings_text() {
  "$VELLUMBRIX_UI_FACTS" settings "$@" || fail "ui_facts settings $*"
}

# write_settings FILE [KEY=VALUE...]: a settings file as the program writes it.
write_settings() {
  local file=$1
  shift
  settings_text "$@" >"$file"
}

# expect_settings FILE [KEY=VALUE...]: the whole file, byte for byte, is the
# one the program writes for these values.
expect_settings() {
  local file=$1
  shift
  [ -f "$file" ] || fail "no file $file"
  if ! cmp -s "$file" <(settings_text "$@"); then
    echo "expected:" >&2; settings_text "$@" | od -c >&2
    echo "got:" >&2; od -c "$file" >&2
    fail "$file differs"
  fi
}

# expect_values FILE KEY=VALUE...: in the file's section of the saved values
# every key of the table stands once, and the named ones hold these values.
expect_values() {
  local file=$1 key value line
  shift
  [ -f "$file" ] || fail "no file $file"
  local section keys
  section=$(awk '/^\[/ { inside = ($0 == "[Value]\r"); next } inside' "$file")
  keys=$("$VELLUMBRIX_UI_FACTS" values) && [ -n "$keys" ] || fail "ui_facts values"
  while IFS=$'\t' read -r key _; do
    [ "$(grep -c "^$key=" <<<"$section")" = 1 ] ||
      fail "$file: key $key is not there once: $(od -c "$file")"
  done <<<"$keys"
  for line in "$@"; do
    key=${line%%=*} value=${line#*=}
    grep -qx "$key=$value"$'\r' <<<"$section" ||
      fail "$file: not $key=$value but '$(grep "^$key=" <<<"$section" | tr -d '\r')'"
  done
}
