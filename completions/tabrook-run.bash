# bash completion for tabrook-run: the operations, the options of the
# operation on the line, and after a settings option the settings files of
# the right extension (any case) in the current directory, where
# tabrook-run looks for them.

_tabrook_run_settings() {
  # The files of the current directory ending in the extension, any case.
  local ext=$1 cur=$2 f
  local -a found=()
  shopt -s nullglob nocaseglob
  for f in "$cur"*"$ext"; do
    [ -f "$f" ] && found+=("$f")
  done
  shopt -u nullglob nocaseglob
  COMPREPLY=("${found[@]}")
}

_tabrook_run() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local op=${COMP_WORDS[1]:-} common="--backup --dry-run --quiet --jobs --summary --help --version"
  local words="${COMP_WORDS[*]:1:COMP_CWORD-1}" own
  COMPREPLY=()

  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "verify header to-fixed to-delimited literal replace filter phone combine divide --help --version" -- "$cur"))
    return
  fi
  if [ "$op" = header ] && [ "$COMP_CWORD" -eq 2 ]; then
    COMPREPLY=($(compgen -W "create delete cut" -- "$cur"))
    return
  fi

  # With --field a replace takes a .TRF and a filter a .FLF.
  local field=
  [[ " $words " == *" --field "* || " $words " == *" --field="* ]] && field=1
  case "$prev" in
    --format | --save-format)
      _tabrook_run_settings .FMT "$cur"
      return
      ;;
    --pairs)
      case "$op" in
        literal) _tabrook_run_settings .TRL "$cur" ;;
        replace) _tabrook_run_settings "$([ -n "$field" ] && echo .TRF || echo .TRR)" "$cur" ;;
      esac
      return
      ;;
    --settings)
      case "$op" in
        filter) _tabrook_run_settings "$([ -n "$field" ] && echo .FLF || echo .FLR)" "$cur" ;;
        phone) _tabrook_run_settings .FLP "$cur" ;;
        divide) _tabrook_run_settings .DIV "$cur" ;;
      esac
      return
      ;;
    --summary)
      COMPREPLY=($(compgen -W "text json" -- "$cur"))
      return
      ;;
    --field | --fields | --constant | --mobile | --jobs | --delimiter)
      return
      ;;
    --bad)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
  esac

  case "$op" in
    verify) own="--erase-bad --bad --fields" ;;
    header) own="$([ "${COMP_WORDS[2]:-}" = cut ] && echo --save-header)" ;;
    to-fixed) own="--format --autosize --include-header --save-format --no-crlf --fields" ;;
    to-delimited) own="--format --always-quote" ;;
    literal) own="--pairs" ;;
    replace) own="--pairs --field --fields" ;;
    filter) own="--settings --field --fields" ;;
    phone) own="--settings --field --fields" ;;
    combine) own="--constant --mobile --delimiter --fields" ;;
    divide) own="--settings --field --fields" ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$own $common" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}

complete -o filenames -F _tabrook_run tabrook-run
