#!/bin/bash
# Divide in a real terminal: a suffix list made in the items editor, loaded
# for the divide, a name field divided, and the list found rewritten.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'Name,Zip\r\nJohn Smith Jr,1\r\nAnn Lee,2\r\nMary Jones III,3\r\n' >"$E2E_TMP/names.txt"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R

e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_keys Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu"

e2e_log "Divide: pick the name field"
e2e_keys d
e2e_wait_for "Pick Field Using Cursor Keys and Press Enter" || e2e_fail "no field picker"
e2e_keys Enter
e2e_wait_for "Define Settings By Pressing '1' thru '4'" || e2e_fail "no divide settings"
e2e_expect_at 8 42 "1) Name For New Field    : *NEWFLD*"
e2e_expect_at 1 67 " DIVIDE_FIELD "

e2e_log "name the new field"
e2e_keys 1
e2e_wait_for "New Field Name:" || e2e_fail "no name prompt"
e2e_type "LAST"
e2e_keys Enter
e2e_wait_gone "New Field Name:" || e2e_fail "the name prompt stays"
e2e_expect_at 8 69 "LAST"

e2e_log "create a suffix list in the editor"
e2e_keys 3
e2e_wait_for "SUFFIX EXCEPTION MENU" || e2e_fail "no suffix menu"
e2e_keys c
e2e_wait_for "SUFFIX EXCEPTIONS" || e2e_fail "no items editor"
e2e_expect_at 21 32 "F5- Add"
e2e_type "jr"
e2e_keys Enter
e2e_type "iii"
e2e_keys F10
e2e_wait_for "Save to File:" || e2e_fail "no file name prompt"
e2e_type "GENS"
e2e_keys Enter
e2e_wait_gone "Save to File:" || e2e_fail "the name prompt stays"
e2e_expect_at 5 32 "III"
e2e_expect_at 6 32 "JR"
e2e_keys Escape
e2e_wait_gone "SUFFIX EXCEPTIONS" || e2e_fail "the editor stays"
[ "$(cat "$E2E_TMP/GENS.SUF"; printf .)" = $'III\r\nJR\r\n.' ] ||
  e2e_fail "GENS.SUF holds: $(od -c "$E2E_TMP/GENS.SUF" | head)"

e2e_log "load it for the divide"
e2e_wait_for "SUFFIX EXCEPTION MENU" || e2e_fail "the menu did not come back"
e2e_keys l
e2e_wait_for "GENS.SUF" || e2e_fail "the picker does not offer GENS.SUF"
e2e_keys Enter
e2e_wait_gone "SUFFIX EXCEPTION MENU" || e2e_fail "the menu stays after Load"
e2e_expect_at 12 69 "GENS"

e2e_log "the second sample shows the division"
e2e_keys F8
e2e_wait_for "Record: 2 " || e2e_fail "no second sample"
e2e_expect_at 3 2 "John"
e2e_expect_at 4 2 "Smith Jr"

e2e_log "run"
e2e_keys F10
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 10 27 "Records Changed : 4"
e2e_close_finished
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after the run"

expected=$'Name,LAST,Zip\r\nJohn,Smith Jr,1\r\nAnn,Lee,2\r\nMary,Jones III,3\r\n'
[ "$(cat "$E2E_TMP/names.txt"; printf .)" = "$expected." ] ||
  e2e_fail "names.txt not rewritten: $(od -c "$E2E_TMP/names.txt" | head)"
[ -e "$E2E_TMP/names.\$\$\$" ] && e2e_fail "the work file stayed"

e2e_leave
echo "PASS"
