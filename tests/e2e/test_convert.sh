#!/bin/bash
# Both conversions on the real terminal: a delimited list made fixed with
# AutoSize (its layout saved in a .FMT file), then made delimited again by
# marking the fields on the ruler with Enter. The list comes back as it was.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

original=$'Surname,First,City\r\nSmith,Jo,Paris\r\n"Lee, Ann",Bo,Rome\r\n'
printf '%s' "$original" >"$E2E_TMP/names.txt"


e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R
e2e_pick_list

e2e_log "Translate, Convert, Delimited to Fixed"
e2e_keys t
e2e_wait_for "Translate Literally using ASCII values" || e2e_fail "no TRANSLATE menu"
e2e_keys c
e2e_wait_for "Convert Comma Delimited to Fixed Field" || e2e_fail "no CONVERSION menu"
e2e_keys d
e2e_wait_for "A Line End after Each Record, in the List's Own Form" || e2e_fail "no line end question"
e2e_keys Enter
e2e_wait_for "Enter Field Lengths" || e2e_fail "no widths screen"
e2e_expect_at 3 2 "Surname"
e2e_expect_at 20 42 "F3- AutoSize"
e2e_expect_at 24 14 "┤ Record: 1   ├"

e2e_log "AutoSize with the header included"
e2e_keys F3
e2e_wait_for "Exclude Header Record From AutoSize" || e2e_fail "no AutoSize question"
# A menu drops the keys typed ahead of the one it is taking: one at a time.
e2e_keys Down
e2e_wait_for "Include Header Record in AutoSize" || e2e_fail "Down in the AutoSize question"
e2e_keys Enter
e2e_wait_for "Enter Field Lengths" || e2e_fail "widths screen not back after AutoSize"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ "$(e2e_text_at 5 37 3)" = "  5" ] && break
  sleep 0.1
done
e2e_expect_at 3 37 "  8"
e2e_expect_at 4 37 "  5"
e2e_expect_at 5 37 "  5"

e2e_log "F6 saves the layout, F10 converts"
e2e_keys F6
e2e_wait_for "Save to File:" || e2e_fail "no settings name prompt"
e2e_type "layout"
e2e_keys Enter
e2e_wait_gone "Save to File:" || e2e_fail "the name prompt stays"
[ "$(cat "$E2E_TMP/layout.FMT")" = $'" 18/\x10      \x11\x10   \x11\x10   \x11"\r' ] ||
  e2e_fail "layout.FMT: $(od -c "$E2E_TMP/layout.FMT")"
e2e_keys F10
e2e_close_finished
e2e_wait_for "Convert Comma Delimited to Fixed Field" || e2e_fail "no CONVERSION menu after the run"
e2e_expect_file names.txt $'Surname FirstCity \r\nSmith   Jo   Paris\r\nLee, AnnBo   Rome \r\n'

e2e_log "Fixed to Delimited, marks placed with Enter"
e2e_keys f
e2e_wait_for "Add Quotes Only When Needed" || e2e_fail "no DELIMITED_QUOTES question"
e2e_keys Enter
e2e_wait_for "Divide Record into Fields" || e2e_fail "no ruler screen"
e2e_expect_at 10 5 "Surname FirstCity "
e2e_expect_at 13 47 "┤ Record Length: 18   ├"
# The screen drops keys typed ahead after each key, so each key waits for
# its effect. Fields at columns 1-8, 9-13 and 14-18.
e2e_ruler_marks 1 8 9 13 14 18
e2e_expect_at 11 5 "►      ◄►   ◄►   ◄"
e2e_keys F8
e2e_wait_for "┤ Record: 2   ├" || e2e_fail "F8 does not show record 2"
e2e_expect_at 10 5 "Smith   Jo   Paris"
e2e_keys F10
e2e_close_finished
e2e_wait_for "Convert Fixed Field to Comma Delimited" || e2e_fail "no CONVERSION menu after the run"
e2e_expect_file names.txt "$original"

e2e_log "Esc back through the menus"
e2e_keys Escape
e2e_wait_for "Convert Current File to Other Format" || e2e_fail "Esc does not go back to TRANSLATE on Convert"
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the TRANSLATE menu"
e2e_leave
echo "PASS"
