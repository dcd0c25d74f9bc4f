#!/bin/bash
# The real program in a terminal: opening screen, status window, main menu,
# arrows, the quit question, and the terminal given back at the end.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_make_list
e2e_start_shell 80 25 xterm-256color

e2e_run /R
e2e_wait_for "T A B R O O K" || e2e_fail "no opening screen"
e2e_expect_at 8 35 "Version 1.71"
e2e_expect_at 25 26 "- Press Any Key to Continue -"

e2e_log "Alt-M on the opening screen"
e2e_keys M-m
e2e_wait_for "System Status" || e2e_fail "no status window"
e2e_expect_at 8 25 "FRE('')="
e2e_keys x   # ignored by the status window
e2e_keys Escape
e2e_wait_gone "System Status" || e2e_fail "status window stays"
e2e_expect_at 5 31 "T A B R O O K"

e2e_log "a key leaves the opening screen, then a list is picked"
e2e_keys x
e2e_pick_list
e2e_expect_at 1 34 " Tabrook "
e2e_expect_at 1 75 " MAIN"
e2e_expect_at 5 36 "MAIN MENU"
e2e_expect_at 8 8 " Switch "
e2e_expect_at 8 66 " Quit "
e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "help line"

e2e_log "arrows move the highlight and its help line"
e2e_keys Right
e2e_wait_for "Verify Field Count and Quote Balance" || e2e_fail "Right"
# A menu drops the keys typed ahead of the one it is taking: one at a time.
e2e_keys Left
e2e_wait_for "Search/Replace or Convert Fixed Field <=> Delimited" || e2e_fail "Left"
e2e_keys Left
e2e_wait_for "Switch to another File and/or Path" || e2e_fail "Left"
e2e_keys Left
e2e_wait_for "Quit Tabrook and Return to DOS" || e2e_fail "Left wraps"

e2e_log "Quit, Remain, then Quit and Exit"
e2e_keys Enter
e2e_wait_for "Remain" || e2e_fail "no quit menu"
e2e_expect_at 11 67 " Remain "
e2e_expect_at 12 67 " Exit "
e2e_keys Enter
e2e_wait_gone "Remain" || e2e_fail "Remain did not close the quit menu"
e2e_wait_for "Switch to another File and/or Path" || e2e_fail "Switch not highlighted"
e2e_keys q
e2e_wait_for "Continue Working With Tabrook, Do Not Exit" || e2e_fail "q did not open the quit menu"
e2e_keys Down
e2e_wait_for "Leave Tabrook" || e2e_fail "Down in the quit menu"
e2e_keys Enter
e2e_wait_exit 0
e2e_expect_restored
echo "PASS"
