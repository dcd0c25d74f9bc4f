#!/usr/bin/env bash
# F9 in the help window: the user's shell on the normal terminal, then the
# full screen back as it was.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_shell.sh path/to/tabrook}"

e2e_start_shell 80 25 xterm-256color SHELL=/bin/sh
e2e_make_list
e2e_run /Q /R
e2e_pick_list
e2e_keys F1
e2e_wait_for "F9 Shell" || e2e_fail "no help window"
e2e_keys F9
e2e_wait_for "Type 'EXIT' to return to Tabrook" || e2e_fail "the shell's notice is not shown"
[ "$(e2e_pane_flag alternate_on)" = 0 ] || e2e_fail "the shell runs on the full screen"
[ "$(e2e_pane_flag cursor_flag)" = 1 ] || e2e_fail "the cursor is hidden in the shell"
e2e_wait_for_regex '^[$#] ?$' || e2e_fail "no prompt of the shell"
e2e_command 'pwd >shell.pwd; stty -g >shell.stty; exit'
e2e_wait_for "F9 Shell" || e2e_fail "the help window did not come back"
[ "$(e2e_pane_flag alternate_on)" = 1 ] || e2e_fail "the full screen did not come back"
e2e_expect_at 1 34 " Tabrook "
[ "$(cat "$E2E_TMP/shell.pwd")" = "$E2E_TMP" ] || e2e_fail "the shell ran in $(cat "$E2E_TMP/shell.pwd")"
cmp -s "$E2E_TMP/shell.stty" "$E2E_TMP/.stty.before" ||
  e2e_fail "the shell did not get the normal terminal modes"

# Keys work again after the shell: Esc leaves the help, then the program.
e2e_keys Escape
e2e_wait_gone "F9 Shell" || e2e_fail "Esc does not leave the help window"
e2e_leave
e2e_log "PASS"
