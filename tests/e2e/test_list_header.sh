#!/bin/bash
# Picking a list at start-up in a directory of several, creating a header
# record for it, and finding the list rewritten on disk.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'apple,red\r\nbanana,yellow\r\n' >"$E2E_TMP/fruit.txt"
printf 'name,phone,city\r\nAnn,555-1234,Oslo\r\nBob,555-9876,Rome\r\n' >"$E2E_TMP/people.TXT"
printf 'x\r\n' >"$E2E_TMP/zebra.txt"
printf 'not a list\r\n' >"$E2E_TMP/notes.csv"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q

e2e_log "the SWITCH menu comes first"
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_expect_at 5 38 "FILES"
e2e_expect_at 9 15 " fruit.txt    "
e2e_expect_at 10 15 " people.TXT   "
e2e_expect_at 11 15 " zebra.txt    "
e2e_screen | grep -q "notes.csv" && e2e_fail "a file that is no list is offered"

e2e_log "a first letter picks people.TXT"
e2e_keys p Enter
e2e_wait_for "HEADER RECORD MENU" || e2e_fail "no HEADER menu"
e2e_wait_for " FIRST RECORD IN FILE: people.TXT  FIELDS PER RECORD: 3 " || e2e_fail "title"
e2e_expect_at 5 6 "name,phone,city"

e2e_log "Create"
e2e_keys c
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 12 29 "Records Read: 4"
e2e_close_finished
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after the list was taken"
e2e_expect_at 1 1 " people.TXT "

expected=$'Field1,Field2,Field3\r\nname,phone,city\r\nAnn,555-1234,Oslo\r\nBob,555-9876,Rome\r\n'
[ "$(cat "$E2E_TMP/people.TXT"; printf .)" = "$expected." ] || e2e_fail "people.TXT not rewritten: $(od -c "$E2E_TMP/people.TXT" | head)"
[ -e "$E2E_TMP/people.\$\$\$" ] && e2e_fail "the work file stayed"
[ "$(cat "$E2E_TMP/fruit.txt")" = $'apple,red\r\nbanana,yellow\r' ] || e2e_fail "another list changed"

e2e_leave
echo "PASS"
