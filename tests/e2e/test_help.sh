#!/usr/bin/env bash
# The help window on the real terminal with the help file built beside the
# program: F1 shows the topic of the screen, PgDn pages, 'P' prints it.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_help.sh path/to/tabrook}"

help_file="$(dirname "$E2E_BIN")/TABROK.HLP"
[ -s "$help_file" ] || e2e_fail "no help file beside $E2E_BIN"
# The start directory's copy is the one the program reads first.
cp "$help_file" "$E2E_TMP/TABROK.HLP"

e2e_start_shell 80 25 xterm-256color TABROOK_PRINTER="$E2E_TMP/printed"
e2e_make_list
e2e_run /Q /R
e2e_pick_list
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window"
e2e_wait_for "THE MAIN MENU" || e2e_fail "the MAIN topic is not shown"
e2e_wait_for "PgDn or" || e2e_fail "no hint that the topic goes on"

e2e_keys PageDown
e2e_wait_for "PgUp or" || e2e_fail "PgDn did not page"
e2e_wait_gone "THE MAIN MENU" || e2e_fail "the first page is still shown"

e2e_keys p
e2e_wait_printed "$E2E_TMP/printed"
[ "$(head -n 1 "$E2E_TMP/printed")" = $'         THE MAIN MENU\r' ] ||
  e2e_fail "printed topic starts with '$(head -n 1 "$E2E_TMP/printed" | od -c | head -2)'"

e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "Esc does not close the help window"
e2e_leave
e2e_log "PASS"
