#!/bin/bash
# "Change To:" in the list selection: what is typed shows in the field, and
# the picker then lists the typed directory's files.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

mkdir -p "$E2E_TMP/Lists/Old"
printf 'a\r\n' >"$E2E_TMP/top.txt"
printf 'a,b\r\n' >"$E2E_TMP/Lists/Customers.txt"
printf 'a,b\r\n' >"$E2E_TMP/Lists/orders.TXT"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R

e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_log "Change To: a relative directory, typed with its case"
e2e_keys c
e2e_wait_for "Change To: " || e2e_fail "no Change To prompt"
e2e_expect_at 22 11 "Change To: _____________________________"
e2e_type "Lists"
e2e_wait_for "Change To: Lists________________________" || e2e_fail "typed keys not shown"
e2e_keys Enter
e2e_wait_gone "Change To: " || e2e_fail "the prompt stays"
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu again"
e2e_wait_for " $E2E_TMP/Lists " || e2e_fail "the divider does not show the new directory"

e2e_log "the picker lists the typed directory"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_expect_at 9 15 " Cust~ers.txt "  # 13 characters: shortened
e2e_expect_at 10 15 " orders.TXT   "
e2e_screen | grep -q "top.txt" && e2e_fail "the old directory's list is still shown"

e2e_log "a missing directory changes nothing"
e2e_keys Escape
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "Esc did not go back to SWITCH"
e2e_keys c
e2e_wait_for "Change To: " || e2e_fail "no Change To prompt"
e2e_type "lists"
e2e_keys Enter
e2e_wait_gone "Change To: " || e2e_fail "the prompt stays"
e2e_wait_for " $E2E_TMP/Lists " || e2e_fail "the directory changed"

e2e_log "picking orders.TXT (no header menu with /R) reaches the main menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_keys o Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu"
e2e_expect_at 1 1 " orders.TXT "
e2e_leave
echo "PASS"
