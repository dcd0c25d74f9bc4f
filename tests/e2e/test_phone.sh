#!/bin/bash
# Telephone standardisation in a real terminal: a format drawn with Alt-A,
# Alt-P, Alt-S and Alt-X in the dialog, run on the picked field, and the
# numbers found rewritten in the list on disk.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'name,phone\r\nAnn,206-555-1212\r\nBob,1 (800) 555 1212 ext 45\r\nCy,555.1212\r\n' \
  >"$E2E_TMP/people.txt"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R

e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_keys Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu"

e2e_log "Filter, Phone, the telephone field"
e2e_keys f
e2e_wait_for "FILTER MENU" || e2e_fail "no FILTER menu"
e2e_keys p
e2e_wait_for "Pick Field Using Cursor Keys and Press Enter" || e2e_fail "no field picker"
e2e_keys Down Enter
e2e_wait_for "Define Settings By Pressing '1' thru '2'" || e2e_fail "no phone settings"
e2e_expect_at 8 42 "1) Format :  *DISABLED*"
e2e_expect_at 10 42 "2) Output :  Hard Format"

e2e_log "the format dialog with the four markers"
e2e_keys 1
e2e_wait_for "FILTER PHONE MENU" || e2e_fail "no PHONE_ENABLE menu"
e2e_keys Enter
e2e_wait_for "Enter Output Format Including All Punctuation" || e2e_fail "no format dialog"
e2e_expect_at 15 25 "[ALT A] = Area Code        (A)"
e2e_expect_at 9 20 "____________________"
e2e_type "("
e2e_keys M-a
e2e_type ") "
e2e_keys M-p
e2e_type "-"
e2e_keys M-s
e2e_type " x"
e2e_keys M-x
e2e_wait_for "(A) P-S xX__________" || e2e_fail "the markers are not shown as letters"
e2e_keys M-p  # a second prefix: refused
sleep 0.2
e2e_expect_at 9 20 "(A) P-S xX__________"
e2e_keys Enter
e2e_wait_gone "Enter Output Format Including All Punctuation" || e2e_fail "the dialog stays"
e2e_wait_for "1) Format :  (A) P-S xX" || e2e_fail "the format is not the setting"

e2e_log "a sample shows the number formatted; F10 runs"
e2e_keys F8
e2e_wait_for "(206) 555-1212 x" || e2e_fail "sample 2 not formatted"
e2e_keys F10
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 10 15 "Records Read : 4       Records Changed : 3"
e2e_close_finished
e2e_wait_for "FILTER MENU" || e2e_fail "no FILTER menu after the run"

expected=$'name,phone\r\nAnn,(206) 555-1212 x\r\nBob,(800) 555-1212 x45\r\nCy,(   ) 555-1212 x\r\n'
[ "$(cat "$E2E_TMP/people.txt"; printf .)" = "$expected." ] ||
  e2e_fail "people.txt not rewritten: $(od -c "$E2E_TMP/people.txt" | head)"
[ -e "$E2E_TMP/people.\$\$\$" ] && e2e_fail "the work file stayed"

e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc did not leave the FILTER menu"
e2e_wait_gone "FILTER MENU" || e2e_fail "the FILTER menu stays"
e2e_leave
echo "PASS"
