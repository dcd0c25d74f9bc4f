#!/bin/bash
# A list whose lines end in LF alone, as Linux programs write them: picked,
# its header shown, verified with a bad record (moved to names.bad in LF
# form), the bad records viewed, converted to fixed records and back. Every
# file keeps LF line ends.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'name,phone\nAnn,555-1234\n"Bob,555\nCid,555-9\n' >"$E2E_TMP/names.txt"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q

e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_keys n Enter
e2e_wait_for "HEADER RECORD MENU" || e2e_fail "the LF list is refused: no HEADER menu"
e2e_wait_for " FIRST RECORD IN FILE: names.txt  FIELDS PER RECORD: 2 " || e2e_fail "header title"
e2e_expect_at 5 6 "name,phone "
e2e_keys k
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after Keep"

e2e_log "Verify, Go"
e2e_keys v
e2e_wait_for "Start Field Count and Quote Balance Verify Process" || e2e_fail "no VERIFY menu"
e2e_keys Enter
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 10 5 "Records Input: 4        Records Output: 3        Invalid Records: 1"
e2e_close_finished
kept=$'name,phone\nAnn,555-1234\nCid,555-9\n'
e2e_expect_file names.txt "$kept"
e2e_expect_file names.bad $'10,"Bob,555\n'

e2e_log "View BAD"
e2e_keys v
e2e_wait_for "VIEWING FILE : $E2E_TMP/names.bad" || e2e_fail "no viewer"
e2e_expect_at 4 5 '10,"Bob,555 '
e2e_keys Escape
e2e_wait_gone "VIEWING FILE" || e2e_fail "Esc does not close the viewer"
e2e_wait_for "View Current .BAD File" || e2e_fail "no VERIFY menu after viewing"
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the VERIFY menu"

e2e_log "Delimited to fixed, a line end after each record, AutoSize"
e2e_keys t
e2e_wait_for "Translate Literally using ASCII values" || e2e_fail "no TRANSLATE menu"
e2e_keys c
e2e_wait_for "Convert Comma Delimited to Fixed Field" || e2e_fail "no CONVERSION menu"
e2e_keys d
e2e_wait_for "A Line End after Each Record, in the List's Own Form" || e2e_fail "no line end question"
e2e_keys Enter
e2e_wait_for "Enter Field Lengths" || e2e_fail "no widths screen"
e2e_keys F3
e2e_wait_for "Exclude Header Record From AutoSize" || e2e_fail "no AutoSize question"
# A menu drops the keys typed ahead of the one it is taking: one at a time.
e2e_keys Down
e2e_wait_for "Include Header Record in AutoSize" || e2e_fail "Down in the AutoSize question"
e2e_keys Enter
e2e_wait_for "Enter Field Lengths" || e2e_fail "widths screen not back after AutoSize"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ "$(e2e_text_at 4 37 3)" = "  8" ] && break
  sleep 0.1
done
e2e_expect_at 3 37 "  4"
e2e_expect_at 4 37 "  8"
e2e_keys F10
e2e_close_finished
e2e_wait_for "Convert Comma Delimited to Fixed Field" || e2e_fail "no CONVERSION menu after the run"
e2e_expect_file names.txt $'namephone   \nAnn 555-1234\nCid 555-9   \n'

e2e_log "Fixed to delimited: the record length from the first line"
e2e_keys f
e2e_wait_for "Add Quotes Only When Needed" || e2e_fail "no DELIMITED_QUOTES question"
e2e_keys Enter
e2e_wait_for "Divide Record into Fields" || e2e_fail "no ruler screen"
e2e_expect_at 10 5 "namephone   "
e2e_expect_at 13 47 "┤ Record Length: 12   ├"
e2e_ruler_marks 1 4 5 12
e2e_keys F10
e2e_close_finished
e2e_wait_for "Convert Fixed Field to Comma Delimited" || e2e_fail "no CONVERSION menu after the run"
e2e_expect_file names.txt "$kept"

e2e_keys Escape
e2e_wait_for "Convert Current File to Other Format" || e2e_fail "Esc does not go back to TRANSLATE"
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the TRANSLATE menu"
e2e_leave
echo "PASS"
