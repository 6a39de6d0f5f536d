#!/usr/bin/env bash
# The bash completion of vellumbrix-calc: what it offers as bash hands it the
# words (split at "=" as COMP_WORDBREAKS splits them, or not), that it offers
# every option the program's --help lists and only those, each one accepted
# by the program, and that the install puts it where bash-completion looks.
# Usage: completion_test.sh <source dir> <build dir>
set -euo pipefail
source_dir=$1
build=$2
exe="$build/cli/vellumbrix-calc"
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=../completion/vellumbrix-calc.bash
source "$source_dir/cli/completion/vellumbrix-calc.bash"
complete -p vellumbrix-calc | grep -q -- '-F _vellumbrix_calc' || fail "no completion for vellumbrix-calc"

# The offer for the command line `words`, the last one being completed.
offer() {
  COMP_WORDS=(vellumbrix-calc "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vellumbrix_calc
  echo "${COMPREPLY[*]}"
}
all='--video --audio --time --size --overhead --json --quiet --help --version'
audio='3072 1536 448 320 256 224 192 160 128'
sizes='8400MB 4700MB 2800MB 700MB 650MB'
# words|offer
while IFS='|' read -r words expected; do
  eval "set -- $words"
  got=$(offer "$@")
  [ "$got" = "$expected" ] || fail "[$words] offers '$got', not '$expected'"
done <<EOT
''|
-|$all -h -V
--|$all
--v|--video --version
--au|--audio
--audio ''|$audio
--aud 4|448
--a 1|1536 192 160 128
--size = ''|$sizes
--si = 4|4700MB
--size=4|--size=4700MB
--overhead=|--overhead=3
--time 7200 --s|--size
--overhead ''|3
--video ''|
--time 1 : ''|
--video 5 ''|
--audio 448 --|--video --time --size --overhead --json --quiet --help --version
--vid = 5 --jso --au 1 --|--time --size --overhead --quiet --help --version
--json --help --|--video --audio --time --size --overhead --quiet --help --version
-- --|
--v ''|
--json ''|
EOT

# The offer for "--" is the help's list of long options, and the program
# takes each (with a value where it needs one) without calling it unknown.
listed=$("$exe" --help | grep -oE -- '--[a-z]+' | sort -u | tr '\n' ' ')
offered=$(offer -- | tr ' ' '\n' | sort -u | tr '\n' ' ')
[ "$listed" = "$offered" ] || fail "the help lists '$listed', the completion offers '$offered'"
for option in $(offer --); do
  err=$("$exe" "$option" 1 2>&1 >/dev/null || true)
  case $err in
    *unrecognized* | *invalid\ option* | *ambiguous*) fail "$option is refused: $err" ;;
  esac
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component cli >/dev/null
installed="$prefix/share/bash-completion/completions/vellumbrix-calc"
[ -f "$installed" ] || fail "the completion is not installed in share/bash-completion/completions"
cmp -s "$installed" "$source_dir/cli/completion/vellumbrix-calc.bash" ||
  fail "the installed completion differs from the source"
echo "ok: the bash completion"
