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

# tab_keys [-back] FROM TO [DISABLED...]: the Tab (with -back, Shift+Tab)
# presses that take the focus from control FROM to TO in the template's tab
# order (template order over the visible tab stops), passing over the
# controls named DISABLED; names as ui_facts names them.
tab_keys() {
  local key=Tab
  if [ "$1" = -back ]; then
    key=shift+Tab
    shift
  fi
  local from=$1 to=$2
  shift 2
  local template
  template=$("$VELLUMBRIX_UI_FACTS" controls) || fail "ui_facts controls"
  local -a stops=()
  local name visible tabstop
  while IFS=$'\t' read -r name _ _ visible tabstop _; do
    [ "$visible$tabstop" = 11 ] || continue
    [[ " $* " == *" $name "* ]] && continue
    stops+=("$name")
  done <<<"$template"
  [ "$key" = shift+Tab ] && stops=($(printf '%s\n' "${stops[@]}" | tac))
  local i start=-1 n=${#stops[@]}
  for i in "${!stops[@]}"; do [ "${stops[$i]}" = "$from" ] && start=$i; done
  [ "$start" -ge 0 ] || fail "tab_keys: $from is no tab stop"
  local keys=()
  for ((i = 1; i <= n; i++)); do
    keys+=("$key")
    if [ "${stops[$(((start + i) % n))]}" = "$to" ]; then
      echo "${keys[*]}"
      return 0
    fi
  done
  fail "tab_keys: $to is no tab stop"
}
