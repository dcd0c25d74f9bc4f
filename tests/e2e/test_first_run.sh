#!/usr/bin/env bash
# A new user's first run: started where there is no list, the picker says
# so and Change leads elsewhere; scripts/run.sh without a directory starts
# on a scratch copy of the sample lists and touches nothing else, and with
# a directory starts there.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_first_run.sh path/to/tabrook}"
root="$(cd "$(dirname "$0")/../.." && pwd)"

mkdir "$E2E_TMP/empty" "$E2E_TMP/lists"
printf 'Smith,John,Paris\r\n' >"$E2E_TMP/lists/names.txt"
printf 'x\r\n' >"$E2E_TMP/lists/notes.csv"

e2e_start_shell 80 25 xterm-256color
e2e_log "no list in the start directory"
e2e_command "cd empty"
e2e_run /Q /R
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_expect_at 13 24 "No *.TXT Files in This Directory"
e2e_expect_at 15 22 "Choose Change to Look in Another One"
e2e_keys Down
e2e_wait_for "Change to a New Drive and/or Directory" || e2e_fail "Change is not offered"
e2e_keys Enter
e2e_wait_for "Change To:" || e2e_fail "no Change To prompt"
e2e_type "../lists"
e2e_keys Enter
e2e_wait_for " $E2E_TMP/lists " || e2e_fail "the picker does not show the new directory"
e2e_wait_gone "No *.TXT Files in This Directory" || e2e_fail "the notice stays with a list shown"
e2e_pick_list
e2e_expect_at 1 2 "names.txt"
e2e_leave

# --- scripts/run.sh without a directory: the samples in a scratch copy.
e2e_log "scripts/run.sh on the samples"
samples_before="$(cd "$root/samples" && sha256sum -- * | sort)"
[ -n "$samples_before" ] || e2e_fail "no sample lists in samples/"
for sample in "$root"/samples/*.txt; do
  LC_ALL=C grep -q $'\r$' "$sample" || e2e_fail "$(basename "$sample") has no CR-LF"
done
e2e_command "cd $(printf '%q' "$E2E_TMP/lists") && TABROOK_BIN=$(printf '%q' "$E2E_BIN") $(printf '%q' "$root/scripts/run.sh") /Q /R"
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu from run.sh"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no picker from run.sh"
e2e_expect_at 9 16 "clients.txt"
e2e_expect_at 10 16 "members.txt"
e2e_wait_gone "names.txt" 1 || e2e_fail "the user's own list is offered"
scratch="$(e2e_screen | sed -n 's/.*├─* \(\/[^ ]*\) ─*┤.*/\1/p' | head -n 1)"
case "$scratch" in
  "${TMPDIR:-/tmp}"/tabrook-samples.*) ;;
  *) e2e_fail "the picker is not in a scratch directory: '$scratch'" ;;
esac
e2e_keys Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu on clients.txt"
e2e_log "Verify on the copy moves its two bad records"
e2e_keys v
e2e_wait_for "Start Field Count and Quote Balance Verify Process" || e2e_fail "no VERIFY menu"
e2e_keys g
e2e_wait_for "Invalid Records: 2" || e2e_fail "the sample has not two invalid records"
e2e_close_finished
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after Verify"
e2e_keys Escape
e2e_wait_for "Remain" || e2e_fail "no quit question"
e2e_keys E
e2e_wait_for "The scratch copy stays in $scratch" || e2e_fail "run.sh does not say where the copy is"
# Said before the full screen took over; back on the normal screen now.
e2e_wait_for "in $scratch; your own files are not touched." ||
  e2e_fail "run.sh did not say what it starts on"
[ -s "$scratch/clients.bad" ] || e2e_fail "no clients.bad in the scratch copy"
[ "$(cd "$root/samples" && sha256sum -- * | sort)" = "$samples_before" ] ||
  e2e_fail "the shipped samples changed"
[ "$(cd "$E2E_TMP/lists" && ls)" = $'names.txt\nnotes.csv' ] || e2e_fail "the user's directory changed"
rm -rf "$scratch"

# --- scripts/run.sh with a directory starts there.
e2e_log "scripts/run.sh on a directory"
e2e_command "cd $(printf '%q' "$E2E_TMP") && TABROOK_BIN=$(printf '%q' "$E2E_BIN") $(printf '%q' "$root/scripts/run.sh") lists /Q /R"
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu"
e2e_wait_for " $E2E_TMP/lists " || e2e_fail "not started in the directory given"
e2e_pick_list
e2e_expect_at 1 2 "names.txt"
e2e_keys Escape
e2e_wait_for "Remain" || e2e_fail "no quit question"
e2e_keys E
e2e_wait_gone "MAIN MENU" || e2e_fail "the program did not end"
e2e_log "PASS"
