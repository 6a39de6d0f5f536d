# bash completion for vellumbrix-calc                      -*- shell-script -*-
# The options, long ones abbreviated as the program reads them, and for the
# audio bitrate and the size the figures of the calculator's own lists.

_vellumbrix_calc() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local options='--video --audio --time --size --overhead --json --quiet --help --version'
  local valued='--video --audio --time --size --overhead'
  COMPREPLY=()

  # After "--" nothing is an option, and no argument is wanted.
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && return
  done

  # The option whose value is being typed: "--size 47", or "--size=47",
  # which reaches here split at the "=" (it is in COMP_WORDBREAKS).
  local option= lead=
  if [[ $cur == = ]]; then
    option=$prev
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then  # "=" not a word break here: keep the option
    option=${cur%%=*}
    lead=${cur%%=*}=
    cur=${cur#*=}
  elif [[ $prev == --?* ]]; then
    option=$prev
  fi
  if [[ $option == --?* ]]; then
    # The option an abbreviation names, when it names only one.
    local name match= count=0
    for name in $valued --json --quiet --help --version; do
      if [[ $name == "$option"* ]]; then
        match=$name
        ((count++))
      fi
    done
    ((count == 1)) && [[ " $valued " == *" $match "* ]] || option=
    [[ -n $option ]] && option=$match
  else
    option=
  fi

  case $option in
    --audio) mapfile -t COMPREPLY < <(compgen -W '3072 1536 448 320 256 224 192 160 128' -- "$cur") ;;
    --size) mapfile -t COMPREPLY < <(compgen -W '8400MB 4700MB 2800MB 700MB 650MB' -- "$cur") ;;
    --overhead) mapfile -t COMPREPLY < <(compgen -W '3' -- "$cur") ;;
    --video | --time) ;;  # the user's own figure
    *)
      if [[ $cur == -* ]]; then
        # The options not given yet (a second one is refused), and -h, -V.
        local left= word given
        for name in $options; do
          given=
          if [[ $name != --help && $name != --version ]]; then
            for ((i = 1; i < COMP_CWORD; i++)); do
              word=${COMP_WORDS[i]%%=*}
              [[ $word == --?* && $name == "$word"* ]] && given=1
            done
          fi
          [[ -n $given ]] || left+=" $name"
        done
        [[ $cur == -- || $cur == --?* ]] || left+=' -h -V'
        mapfile -t COMPREPLY < <(compgen -W "$left" -- "$cur")
      fi
      ;;
  esac
  if [[ -n $lead ]]; then
    COMPREPLY=("${COMPREPLY[@]/#/$lead}")
  fi
}
complete -F _vellumbrix_calc vellumbrix-calc
