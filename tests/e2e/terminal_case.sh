#!/usr/bin/env bash
# One case of the terminal matrix: the real program in tmux with the given
# TERM and locale. It checks that the screens look right there (the glyphs,
# or the line-drawing and ASCII stand-ins where the locale is not UTF-8,
# colours for the terminal's depth), that every key arrives twice over:
# as tmux sends it and as the terminal type's own description says that
# terminal sends it, that a terminal too small shows the notice, one a row
# short the screen without its title row, and that
# the terminal is given back at the end.
#
#   bash terminal_case.sh path/to/tabrook TERM LOCALE    (LOCALE C.UTF-8 or C)
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: terminal_case.sh path/to/tabrook TERM LOCALE}"
TERM_NAME="${2:?no TERM given}"
LOCALE="${3:?no locale given}"
infocmp "$TERM_NAME" >/dev/null 2>&1 || e2e_fail "no terminal description for $TERM_NAME"
case "$LOCALE" in *UTF-8 | *utf8) UTF8=1 ;; *) UTF8=0 ;; esac
e2e_log "TERM=$TERM_NAME LANG=$LOCALE"

e2e_make_list
printf 'Adams,Kim,Oslo\r\n' >"$E2E_TMP/a.txt"
e2e_start_shell 80 25 "$TERM_NAME" LANG="$LOCALE"
OUT="$E2E_TMP/program.out"
e2e_record "$OUT"

# --- What a glyph looks like here. In a UTF-8 locale the glyph itself;
# otherwise the terminal's line-drawing letter when its description maps
# it (tmux shows such cells by their letters, marked by a shift-out in
# the captured escapes), else the screen library's ASCII stand-in.
ACS_MAP="$(tput -T "$TERM_NAME" acsc 2>/dev/null)"
acs_has() {
  local i
  for ((i = 0; i < ${#ACS_MAP}; i += 2)); do [ "${ACS_MAP:i:1}" = "$1" ] && return 0; done
  return 1
}
# glyph UNICODE LETTER ASCII: prints what the cell shows.
glyph() {
  if [ $UTF8 = 1 ]; then
    printf '%s' "$1"
  elif [ -n "$2" ] && acs_has "$2"; then
    printf '%s' "$2"
  else
    printf '%s' "$3"
  fi
}
# expect_line_drawing ROW TEXT: the row holds TEXT as line-drawing cells
# when the locale is not UTF-8 and the terminal draws TEXT's first letter.
expect_line_drawing() {
  [ $UTF8 = 1 ] && return 0
  acs_has "${2:0:1}" || return 0
  # Between a shift-out and the next shift-in, colour changes left out; a
  # shift-out of an earlier row may still hold at the row's start.
  local screen row
  screen="$(e2e_screen -e)"
  row="$(sed -n "${1}p" <<<"$screen" | sed 's/\x1b\[[0-9;]*m//g')"
  if [ "$(sed -n "1,$(($1 - 1))p" <<<"$screen" | LC_ALL=C tr -cd '\016\017' | tail -c 1)" = $'\x0e' ]; then
    row=$'\x0e'"$row"
  fi
  LC_ALL=C grep -qE $'\x0e[^\x0f]*'"$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$2")" <<<"$row" ||
    e2e_fail "row $1: '$2' is not drawn with the line-drawing set"
}

# --- Keys: SOURCE=tmux sends tmux's own keys, SOURCE=terminfo the bytes
# the terminal description gives for the key (tmux's key where it gives
# none). The VT100 keypad (ESC O and a small letter) is left out: the
# program never switches the keypad to its application mode.
SOURCE=tmux
declare -A TMUX_KEY=([F1]=F1 [F2]=F2 [F3]=F3 [F4]=F4 [F5]=F5 [F6]=F6 [F7]=F7 [F8]=F8 [F9]=F9
  [F10]=F10 [Up]=Up [Down]=Down [Left]=Left [Right]=Right [Home]=Home [End]=End
  [PgUp]=PPage [PgDn]=NPage [Ins]=IC [Del]=DC [C-Left]=C-Left [C-Right]=C-Right)
declare -A CAPABILITY=([F1]=kf1 [F2]=kf2 [F3]=kf3 [F4]=kf4 [F5]=kf5 [F6]=kf6 [F7]=kf7 [F8]=kf8
  [F9]=kf9 [F10]=kf10 [Up]=kcuu1 [Down]=kcud1 [Left]=kcub1 [Right]=kcuf1 [Home]=khome
  [End]=kend [PgUp]=kpp [PgDn]=knp [Ins]=kich1 [Del]=kdch1 [C-Left]=kLFT5 [C-Right]=kRIT5)
send_hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@" || e2e_fail "send-keys -H $*"; }
# press KEY ...: each key from the current source.
press() {
  local key bytes
  for key in "$@"; do
    bytes=""
    if [ $SOURCE = terminfo ]; then
      bytes="$(tput -T "$TERM_NAME" "${CAPABILITY[$key]}" 2>/dev/null | od -An -tx1 | tr -s ' \n' ' ')"
      case "$bytes" in " 1b 4f "[6-7]?" ") bytes="" ;; esac # ESC O p..y: the keypad
    fi
    if [ -n "${bytes// /}" ]; then
      # shellcheck disable=SC2086
      send_hex $bytes
    else
      e2e_keys "${TMUX_KEY[$key]}"
    fi
  done
}
# press_alt LETTER: Alt + letter as Esc + letter, or with the meta bit
# where the locale is not UTF-8 and the source is the terminal's own.
press_alt() {
  if [ $SOURCE = terminfo ] && [ $UTF8 = 0 ]; then
    send_hex "$(printf '%x' $((0x80 | $(printf '%d' "'$1"))))"
  else
    send_hex 1b "$(printf '%x' "'$1")"
  fi
}
# The keys the terminal description gives sequences for (the rest come
# from tmux in the terminfo round too).
described_keys() {
  local key bytes list=""
  for key in F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 Up Down Left Right Home End PgUp PgDn Ins Del \
    C-Left C-Right; do
    bytes="$(tput -T "$TERM_NAME" "${CAPABILITY[$key]}" 2>/dev/null | od -An -tx1 | tr -s ' \n' ' ')"
    case "$bytes" in " 1b 4f "[6-7]?" " | "" | " ") ;; *) list+=" $key" ;; esac
  done
  printf '%s' "$list"
}

# wait_at ROW COL TEXT: until TEXT stands there; 1 on timeout.
wait_at() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(e2e_text_at "$1" "$2" "$(LC_ALL=C.UTF-8 bash -c 'printf "%s" "${#1}"' _ "$3")")" = "$3" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# The field of "Change To:" shows TEXT (padded with '_' to 29).
expect_field() {
  local want="$1" deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ${#want} -lt 29 ]; do want+="_"; done
  until [ "$(e2e_text_at 22 22 29)" = "$want" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "[$SOURCE] field shows '$(e2e_text_at 22 22 29)', expected '$want'"
    sleep 0.05
  done
}

# --- The SWITCH menu at start-up; Up and Down move its highlight; the
# field editor of "Change To:" shows what the editing keys do.
edit_keys() {
  e2e_log "[$SOURCE] arrows in the SWITCH menu, editing keys at Change To"
  e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
  press Down
  e2e_wait_for "Change to a New Drive and/or Directory" || e2e_fail "[$SOURCE] Down"
  press Up
  e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "[$SOURCE] Up"
  press Down
  e2e_wait_for "Change to a New Drive and/or Directory" || e2e_fail "[$SOURCE] Down again"
  e2e_keys Enter
  e2e_wait_for "Change To:" || e2e_fail "no Change To prompt"
  expect_field ""
  e2e_type "abcdef"
  expect_field "abcdef"
  press Home
  e2e_type 1
  expect_field "1bcdef"
  press End
  e2e_type 2
  expect_field "1bcdef2"
  press Left Left
  e2e_type 3
  expect_field "1bcde32"
  press Right
  e2e_type 4
  expect_field "1bcde324"
  press C-Left
  e2e_type 5
  expect_field "5bcde324"
  press C-Right
  e2e_type 6
  expect_field "5bcde3246"
  press Home Del
  expect_field "bcde3246"
  local shown
  shown="$(wc -c <"$OUT")"
  press Ins
  e2e_type 7
  expect_field "7bcde3246"  # inserted
  # The cursor takes the block shape of insert where the terminal has one.
  local block
  block="$(tput -T "$TERM_NAME" Ss 2 2>/dev/null || tput -T "$TERM_NAME" cvvis 2>/dev/null)"
  if [ -n "$block" ]; then
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until tail -c +"$((shown + 1))" "$OUT" | grep -qF -- "$block"; do
      [ $SECONDS -lt $deadline ] || e2e_fail "[$SOURCE] Ins did not change the cursor to the block"
      sleep 0.05
    done
  fi
  press Ins
  e2e_type 8
  expect_field "78cde3246"  # typed over
  # Keys the field does not take leave it as it is: none comes as text
  # or as an Esc that would end the entry.
  press Up Down PgUp PgDn F2 F3 F4 F5 F6 F7 F8 F9 F10
  press_alt x
  press End
  e2e_type 9
  expect_field "78cde32469"
  press F1
  e2e_wait_for "Help at Your Finger Tips" || e2e_fail "[$SOURCE] F1 in the field shows no help"
  e2e_keys Escape
  e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "the help window stays"
  expect_field "78cde32469"
  e2e_keys Escape
  e2e_wait_gone "Change To:" || e2e_fail "Esc does not leave Change To"
  e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu after Esc"
  e2e_keys Enter
  e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no list picker"
  e2e_expect_at 10 16 "names.txt"
  press Down  # from a.txt to names.txt
  e2e_keys Enter
  e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after picking a list"
  e2e_expect_at 1 2 "names.txt" # not a.txt: Down moved the highlight
}

# --- The main menu and its double border, the arrows, the help window with
# its pages, the ASCII chart, the scan, Esc + digit, Alt-M, the shell.
main_menu_keys() {
  e2e_log "[$SOURCE] main menu, help, chart, Esc + digit, Alt-M"
  e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "Translate is not chosen"
  press Right
  e2e_wait_for "Verify Field Count and Quote Balance" || e2e_fail "[$SOURCE] Right"
  press Left
  e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "[$SOURCE] Left"
  press F1
  e2e_wait_for "Help at Your Finger Tips" || e2e_fail "[$SOURCE] F1 opens no help"
  e2e_wait_for "THE MAIN MENU" || e2e_fail "not the MAIN topic"
  press PgDn
  e2e_wait_gone "THE MAIN MENU" || e2e_fail "[$SOURCE] PgDn does not page"
  press PgUp
  e2e_wait_for "THE MAIN MENU" || e2e_fail "[$SOURCE] PgUp does not page back"
  press F2
  e2e_wait_for "A S C I I   C H A R T" || e2e_fail "[$SOURCE] F2 shows no chart"
  press PgDn
  e2e_wait_for "127   $(glyph ⌂ '' '^')   CtrlBS" || e2e_fail "[$SOURCE] PgDn in the chart"
  press PgUp
  e2e_wait_for "  1   $(glyph ☺ '' o)   Ctrl A" || e2e_fail "[$SOURCE] PgUp in the chart"
  e2e_keys Escape
  e2e_wait_gone "A S C I I   C H A R T" || e2e_fail "Esc does not close the chart"
  press F3
  e2e_wait_for "ASCII VALUES CONTAINED IN FILE" || e2e_fail "[$SOURCE] F3 shows no scan"
  e2e_keys Escape
  e2e_wait_gone "ASCII VALUES CONTAINED IN FILE" || e2e_fail "Esc does not close the scan"
  press F9
  e2e_wait_for "Type 'EXIT' to return to Tabrook" || e2e_fail "[$SOURCE] F9 starts no shell"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until e2e_screen | grep . | tail -n 1 | grep -qE '[$#] ?$'; do
    [ $SECONDS -lt $deadline ] || e2e_fail "no prompt of the shell"
    sleep 0.05
  done
  e2e_command "exit"
  e2e_wait_for "Help at Your Finger Tips" || e2e_fail "the help window is not back after the shell"
  e2e_keys Escape
  e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "Esc does not close the help window"

  send_hex 1b 31
  e2e_wait_for "Help at Your Finger Tips" || e2e_fail "Esc 1 opens no help"
  e2e_keys Escape
  e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "the help window of Esc 1 stays"
  press_alt m
  e2e_wait_for "System Status" || e2e_fail "[$SOURCE] Alt-M opens no status window"
  e2e_keys Escape
  e2e_wait_gone "System Status" || e2e_fail "the status window stays"
}

# --- F5 to F8 and F10 on an operation screen: the ruler of the conversion
# to delimited records, with marks placed by Enter.
ruler_keys() {
  e2e_log "[$SOURCE] the ruler screen: marks, F5-F8, F10"
  e2e_keys t
  e2e_wait_for "Translate Literally using ASCII values" || e2e_fail "no TRANSLATE menu"
  e2e_keys c
  e2e_wait_for "Convert Comma Delimited to Fixed Field" || e2e_fail "no CONVERSION menu"
  e2e_keys f
  e2e_wait_for "Add Quotes Only When Needed" || e2e_fail "no quotes question"
  e2e_keys Enter
  e2e_wait_for "Divide Record into Fields" || e2e_fail "no ruler screen"
  e2e_expect_at 10 5 "Smith,John,Paris"
  e2e_keys Enter
  wait_at 11 5 "$(glyph ► + '>')  " || e2e_fail "no mark at column 1"
  # The ruler drops keys typed ahead of it: one key, then its effect.
  press Right
  e2e_wait_for " Col: 2 " || e2e_fail "[$SOURCE] Right on the ruler"
  press Right
  e2e_wait_for " Col: 3 " || e2e_fail "[$SOURCE] Right on the ruler"
  e2e_keys Enter
  wait_at 11 5 "$(glyph ► + '>') $(glyph ◄ , '<')" || e2e_fail "no mark at column 3"
  expect_line_drawing 11 "+"
  press F8
  e2e_wait_for "Record: 2 " || e2e_fail "[$SOURCE] F8 shows no next sample"
  e2e_expect_at 10 5 "Jones,\"Ann, Dr\""
  press F7
  e2e_wait_for "Record: 1 " || e2e_fail "[$SOURCE] F7 shows no prior sample"
  press F6
  e2e_wait_for "Save to File:" || e2e_fail "[$SOURCE] F6 asks no name"
  e2e_keys Escape
  e2e_wait_gone "Save to File:" || e2e_fail "Esc leaves the name prompt open"
  press F5
  e2e_wait_for "SETTINGS" || e2e_fail "[$SOURCE] F5 shows no settings picker"
  e2e_keys Escape
  e2e_wait_for "Divide Record into Fields" || e2e_fail "the ruler is not back after F5"
  cp "$E2E_TMP/names.txt" "$E2E_TMP/names.before"
  press F10
  e2e_wait_for "FINISHED" || e2e_fail "[$SOURCE] F10 runs nothing"
  e2e_close_finished
  # The second line is longer than the first, which gave the record length.
  e2e_wait_for "Records cut (bytes past the record length): 1" || e2e_fail "[$SOURCE] the cut is not told"
  e2e_keys Enter
  e2e_wait_for "Convert Fixed Field to Comma Delimited" || e2e_fail "no CONVERSION menu after the run"
  cp "$E2E_TMP/names.before" "$E2E_TMP/names.txt"
  e2e_keys Escape
  e2e_wait_for "Convert Current File to Other Format" || e2e_fail "no TRANSLATE menu"
  e2e_keys Escape
  e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after the ruler"
}

# --- Start.
e2e_run /Q /R /C
for SOURCE in tmux terminfo; do
  if [ $SOURCE = terminfo ]; then
    e2e_log "keys of the $TERM_NAME description:$(described_keys)"
    # Back to the SWITCH menu of start-up.
    e2e_keys s
    e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "Switch"
  fi
  edit_keys
  main_menu_keys
  ruler_keys
done

# --- The look of the main menu: the title bar, its colours for the
# terminal's depth, the window with its double border, the cursor hidden
# where the terminal can hide it.
e2e_log "the look of the main menu"
e2e_expect_at 1 34 " Tabrook "
e2e_expect_at 1 75 " MAIN "
e2e_expect_at 4 5 "$(glyph ╒ l +)$(glyph ═ q -)$(glyph ═ q -)"
e2e_expect_at 4 75 "$(glyph ╕ k +)"
e2e_expect_at 5 5 "$(glyph │ x '|')                              MAIN MENU"
e2e_expect_at 11 5 "$(glyph ╘ m +)$(glyph ═ q -)"
e2e_expect_at 11 75 "$(glyph ╛ j +)"
expect_line_drawing 4 "lqqq"
expect_line_drawing 11 "mqqq"
colours="$(tput -T "$TERM_NAME" colors)"
title="$(e2e_screen -e | sed -n 1p | tr -d '\016\017')"  # without the charset shifts
if [ "$colours" -ge 16 ]; then
  grep -qF $'\e[31m\e[107m Tabrook ' <<<"$title" || e2e_fail "title not red on bright white"
elif [ "$colours" -ge 8 ]; then
  grep -qF $'\e[31m\e[47m Tabrook ' <<<"$title" || e2e_fail "title not red on white"
else
  grep -qE $'\e\\[(0;)?7m(\e\\[[0-9;]*m)* Tabrook ' <<<"$title" || e2e_fail "title not reversed"
fi
if [ -n "$(tput -T "$TERM_NAME" civis 2>/dev/null)" ]; then
  [ "$(e2e_pane_flag cursor_flag)" = 0 ] || e2e_fail "cursor shown outside a field"
fi
if [ $UTF8 = 0 ] && LC_ALL=C grep -q $'[\x80-\xff]' "$OUT"; then
  e2e_fail "bytes above 127 written in the C locale"
fi

# --- The ASCII chart: its frame and glyphs of the first and third pages.
e2e_log "the ASCII chart"
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window"
e2e_keys F2
e2e_wait_for "A S C I I   C H A R T" || e2e_fail "no chart"
e2e_expect_at 2 3 "$(glyph ┌ l +)$(glyph ─ q -)"
e2e_expect_at 5 4 " Dec  Chr  Keys   $(glyph │ x '|') Dec"
e2e_expect_at 8 5 "  1   $(glyph ☺ '' o)   Ctrl A"
e2e_expect_at 7 24 " 16   $(glyph ► + '>')   Ctrl P"
expect_line_drawing 2 "lqqq"
e2e_keys PageDown PageDown
e2e_wait_for "176   $(glyph ░ a :)" || e2e_fail "no third page"
e2e_expect_at 10 62 "179   $(glyph │ x '|')"
e2e_expect_at 7 5 "128   $(glyph Ç '' C)"
e2e_keys Escape
e2e_wait_gone "A S C I I   C H A R T" || e2e_fail "the chart stays"
e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "the help window stays"

# --- Too small: the notice, then the screen again; one row short: the
# screen without its title row.
e2e_log "resizing"
e2e_resize 79 24
e2e_wait_for "Tabrook needs 80x24, the terminal is 79x24. Ctrl-C leaves." || e2e_fail "no size notice"
[ "$(e2e_screen | grep -c .)" = 1 ] || e2e_fail "more than the notice on a small terminal"
e2e_resize 80 24
e2e_wait_for "MAIN MENU" || e2e_fail "no screen at 80x24"
e2e_expect_at 3 5 "$(glyph ╒ l +)$(glyph ═ q -)"
e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "no help line at 80x24"
e2e_screen | grep -qF " Tabrook " && e2e_fail "the title row is shown at 80x24"
e2e_resize 80 25
e2e_wait_for " Tabrook " || e2e_fail "no title row after growing back"
e2e_expect_at 1 34 " Tabrook "
e2e_expect_at 4 5 "$(glyph ╒ l +)$(glyph ═ q -)"
e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "no help line after growing back"

# --- The end gives the terminal back; where there is no alternate screen
# to leave, nothing of the program's screen is left around the prompt.
e2e_log "quit"
e2e_keys Escape
e2e_wait_for "Remain" || e2e_fail "no quit question"
e2e_keys E
e2e_wait_exit 0
e2e_expect_restored
if [ -z "$(tput -T "$TERM_NAME" rmcup 2>/dev/null)" ]; then
  left="$(e2e_screen | grep . | grep -vE '^e2e\$|^\[e2e-run-[0-9]+-exit:[0-9]+\]$')"
  [ -z "$left" ] || e2e_fail "the program's screen is left behind: $left"
fi

# --- A signal from outside gives the terminal back the same way, with no
# stray text of the terminal description on the screen.
e2e_log "SIGTERM"
e2e_run /Q /R
e2e_pick_list
kill -TERM "$(e2e_pid)"
e2e_wait_exit 143
e2e_expect_restored
if e2e_screen | grep -qF '$<'; then e2e_fail "a delay mark was written as text"; fi
if [ -z "$(tput -T "$TERM_NAME" rmcup 2>/dev/null)" ]; then
  left="$(e2e_screen | grep . | grep -vE '^e2e\$|^\[e2e-run-[0-9]+-exit:[0-9]+\]$|^Terminated$')"
  [ -z "$left" ] || e2e_fail "the program's screen is left behind after SIGTERM: $left"
fi
e2e_log "PASS"
