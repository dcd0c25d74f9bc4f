#!/bin/bash
# Verify on the real terminal: a list with bad records is checked, the
# counters and FINISHED are shown, the bad records are moved to names.bad,
# which the viewer shows and the printer prints.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'name,phone\r\nAnn,555-1234\r\n\r\n"Bob,555\r\nCid,555-1,x\r\n"Dee, Jr",555-2\r\n' >"$E2E_TMP/names.txt"

e2e_start_shell 80 25 xterm-256color TABROOK_PRINTER="$E2E_TMP/printed"
e2e_run /Q /R

e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker"
e2e_keys n Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after the list was taken"
e2e_expect_at 1 1 " names.txt "

e2e_log "Verify, Go"
e2e_keys v
e2e_wait_for "Start Field Count and Quote Balance Verify Process" || e2e_fail "no VERIFY menu"
e2e_keys Enter
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 9 4 "[VERIFYING...]"
e2e_expect_at 10 5 "Records Input: 6        Records Output: 3        Invalid Records: 3"
e2e_close_finished
e2e_wait_for "Start Field Count and Quote Balance Verify Process" || e2e_fail "no VERIFY menu after the run"

kept=$'name,phone\r\nAnn,555-1234\r\n"Dee, Jr",555-2\r\n'
bad=$'11,\r\n10,"Bob,555\r\n11,Cid,555-1,x\r\n'
[ "$(cat "$E2E_TMP/names.txt"; printf .)" = "$kept." ] || e2e_fail "names.txt: $(od -c "$E2E_TMP/names.txt" | head)"
[ "$(cat "$E2E_TMP/names.bad"; printf .)" = "$bad." ] || e2e_fail "names.bad: $(od -c "$E2E_TMP/names.bad" | head)"
for f in names.obd 'names.$$$'; do [ -e "$E2E_TMP/$f" ] && e2e_fail "$f stayed"; done

e2e_log "View BAD"
e2e_keys v
e2e_wait_for "VIEWING FILE : $E2E_TMP/names.bad" || e2e_fail "no viewer"
e2e_expect_at 4 5 "11,      "
e2e_expect_at 5 5 '10,"Bob,555'
e2e_expect_at 6 5 "11,Cid,555-1,x"
e2e_expect_at 23 7 " Left Offset :  1    "
e2e_keys Right Right Right
e2e_wait_for " Left Offset :  4 " || e2e_fail "Right does not scroll"
e2e_expect_at 5 5 '"Bob,555 '
e2e_expect_at 25 1 " F1 Help"
e2e_wait_for "Viewing File, Use Cursor Keys to Scroll" || e2e_fail "no help line"
e2e_keys Home
e2e_wait_for " Left Offset :  1 " || e2e_fail "Home does not go back"
e2e_expect_at 5 5 '10,"Bob,555'
e2e_keys Escape
e2e_wait_gone "VIEWING FILE" || e2e_fail "Esc does not close the viewer"
e2e_wait_for "View Current .BAD File" || e2e_fail "no VERIFY menu on View BAD after viewing"

e2e_log "Print BAD"
e2e_keys p
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED after printing"
printed="$(cat "$E2E_TMP/printed"; printf .)"
upper="$(printf '%s' "$E2E_TMP/names.bad" | tr a-z A-Z)"
[[ "$printed" == "FILE : $upper"* ]] || e2e_fail "printout starts: $(head -c 80 "$E2E_TMP/printed")"
[[ "$printed" == *$'\r\n\r\n'"$bad"$'\f.' ]] || e2e_fail "printout: $(od -c "$E2E_TMP/printed" | tail -5)"
e2e_close_finished

e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the VERIFY menu"
e2e_leave
echo "PASS"
