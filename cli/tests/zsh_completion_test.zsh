#!/usr/bin/env zsh
# The zsh completion of vellumbrix-calc, in an interactive zsh on a pseudo
# terminal (zpty) with compinit, the completion's folder first on fpath, and
# compadd wrapped so that every match it is given is printed: what Tab
# offers on each command line of the table, and that the install puts the
# function in share/zsh/vendor-completions.
# Usage: zsh_completion_test.zsh <source dir> <build dir>
emulate -L zsh
setopt err_exit pipe_fail
export LC_ALL=C  # one order for the sorted lists
source_dir=$1
build=$2
fail() { print -u2 -r -- "FAIL: $*"; exit 1 }

zmodload zsh/zpty
zpty shell zsh -f -i
# Reads from the shell up to the text `mark` (which the shell prints, not
# echoes: the commands quote it apart), into $reply; fails with what the
# shell printed when the mark has not come in 10 s.
read_to() {
  reply=
  local chunk deadline=$(( SECONDS + 10 ))
  while [[ $reply != *$1* ]]; do
    if zpty -rt shell chunk; then
      reply+=$chunk
    elif (( SECONDS >= deadline )); then
      fail "the shell printed no $1 in 10 s; it printed: ${reply//$'\r'/}"
    else
      sleep 0.05
    fi
  done
}
zpty -w shell "PROMPT=''; RPROMPT=''; unset zle_bracketed_paste; LISTMAX=100000"
zpty -w shell "fpath=(${(q)source_dir}/cli/completion \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a hits; builtin compadd -A hits "$@"
  local h; for h in $hits; do print -r -- "<match>$h</match>"; done
  builtin compadd "$@"
}'
zpty -w shell "zstyle ':completion:*' menu no; zstyle ':completion:*' list-prompt ''"
zpty -w shell "print '<rea''dy>'"
read_to '<ready>'

# The matches Tab offers for the command line `line`, sorted, on one line.
offer() {
  zpty -w -n shell "$1"$'\t'
  zpty -w -n shell $'\C-u'
  zpty -w shell "print '<do''ne>'"
  read_to '<done>'
  local -a matches=(${(M)${(f)reply//$'\r'/}:#*<match>*})
  matches=(${${matches#*<match>}%%</match>*})
  print -r -- ${(j: :)${(ou)matches}}
}
all='--audio --help --json --overhead --quiet --size --time --version --video'
typeset -A cases
cases=(
  'vellumbrix-calc --'              "$all"
  'vellumbrix-calc --v'             '--version --video'
  'vellumbrix-calc --au'            '--audio'
  'vellumbrix-calc --audio '        '128 1536 160 192 224 256 3072 320 448'
  'vellumbrix-calc --audio=4'       '448'
  'vellumbrix-calc --size '         '2800MB 4700MB 650MB 700MB 8400MB'
  'vellumbrix-calc --size=4'        '4700MB'
  'vellumbrix-calc --overhead '     '3'
  'vellumbrix-calc --json --q'      '--quiet'
  'vellumbrix-calc --help '         ''
)
for line expected in "${(@kv)cases}"; do
  got=$(offer $line)
  [[ $got == $expected ]] || fail "[$line] offers '$got', not '$expected'"
done
zpty -d shell

# The options offered are the ones --help lists. (Without the leak checker
# of a sanitizer build: started by zsh, a checked program now and then
# hangs at its exit, the checker's tracer waiting for ever, about one run in
# six on a loaded machine; --help's leaks are checked by the other tests.)
listed=$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  $build/cli/vellumbrix-calc --help | grep -oE -- '--[a-z]+' | sort -u | tr '\n' ' ')
[[ $listed == "$all " ]] || fail "the help lists '$listed', the completion offers '$all'"
prefix=$(mktemp -d)
trap 'rm -rf $prefix' EXIT
cmake --install $build --prefix $prefix --component cli >/dev/null
installed=$prefix/share/zsh/vendor-completions/_vellumbrix-calc
[[ -f $installed ]] || fail "the completion is not installed in share/zsh/vendor-completions"
cmp -s $installed $source_dir/cli/completion/_vellumbrix-calc ||
  fail "the installed completion differs from the source"
print "ok: the zsh completion"
