#!/bin/bash
# Search and replace on the real terminal: Records mode with a pair anchored
# at the start of the fields, its effect seen on the second sample, then the
# run; every field but those of the first record is rewritten.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'Name,Title\r\nMr Smith,Mr\r\nMrs Jones,Mr Mrs\r\nDr Mr,x\r\n' >"$E2E_TMP/names.txt"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R
e2e_pick_list

e2e_log "Translate, Records"
e2e_keys t
e2e_wait_for "Translate Literally using ASCII values" || e2e_fail "no TRANSLATE menu"
e2e_keys r
e2e_wait_for "Enter Character Strings to Search and Replace" || e2e_fail "no translate screen"
e2e_expect_at 4 45 "Search For"
e2e_expect_at 4 64 "Replace With"
e2e_expect_at 3 2 "Name"
e2e_expect_at 24 14 "┤ Record: 1   ├"

e2e_log "The pair ^Mr -> Sir, seen on sample 2"
e2e_type "^Mr"
e2e_keys Enter
e2e_type "Sir"
e2e_wait_for "Sir" || e2e_fail "the replacement is not shown"
e2e_keys F8
e2e_wait_for "┤ Record: 2   ├" || e2e_fail "F8 does not show record 2"
e2e_expect_at 3 2 "Sir Smith"
e2e_expect_at 4 2 "Sir "
e2e_expect_at 7 42 "^Mr"
e2e_expect_at 7 62 "Sir"

e2e_log "F10 runs"
e2e_keys F10
e2e_close_finished
e2e_wait_for "Search and Replace Using Character Strings" || e2e_fail "no TRANSLATE menu after the run"
expected=$'Name,Title\r\nSir Smith,Sir\r\nSirs Jones,Sir Mrs\r\nDr Mr,x\r\n'
[ "$(cat "$E2E_TMP/names.txt"; printf .)" = "$expected." ] ||
  e2e_fail "names.txt: $(od -c "$E2E_TMP/names.txt" | head)"
[ ! -e "$E2E_TMP/names.\$\$\$" ] || e2e_fail "the work file stays"

e2e_log "Esc back to the main menu and quit"
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the TRANSLATE menu"
e2e_leave
echo "PASS"
