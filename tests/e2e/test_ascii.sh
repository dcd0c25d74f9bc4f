#!/usr/bin/env bash
# The ASCII tools on the real terminal: from the help window of the main
# menu, F2 shows the chart with the glyphs of every byte, F3 scans the list
# and 'P' prints the counts with their summary; in a LF list a CR counts as
# a control character.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_ascii.sh path/to/tabrook}"

help_file="$(dirname "$E2E_BIN")/TABROK.HLP"
[ -s "$help_file" ] || e2e_fail "no help file beside $E2E_BIN"
cp "$help_file" "$E2E_TMP/TABROK.HLP"
printf 'Caf\xe9,"x"\r\n12\x01\r\n' >"$E2E_TMP/chars.txt"

e2e_start_shell 80 25 xterm-256color TABROOK_PRINTER="$E2E_TMP/printed"
e2e_run /Q /R
e2e_pick_list

e2e_log "F1, then F2: the chart"
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window"
e2e_expect_at 25 21 " F2 ASCII Chart "
e2e_expect_at 25 38 " F3 ASCII Scan "
e2e_keys F2
e2e_wait_for "A S C I I   C H A R T" || e2e_fail "no chart"
e2e_expect_at 5 4 " Dec  Chr  Keys   │ Dec  Chr  Keys   │"
e2e_expect_at 8 5 "  1   ☺   Ctrl A"
e2e_expect_at 10 5 "  3   ♥   Ctrl C"
e2e_expect_at 7 24 " 16   ►   Ctrl P"
e2e_expect_at 18 24 " 27   ←   Esc   "
e2e_expect_at 1 69 " SHOW_ASCII "
e2e_wait_for "PgUp or PgDn for Next Table" || e2e_fail "no help line"

e2e_keys PageDown
e2e_wait_for "127   ⌂   CtrlBS" || e2e_fail "PgDn did not show the second page"
e2e_keys PageDown
e2e_wait_for "176   ░" || e2e_fail "no third page"
e2e_expect_at 9 62 "178   ▓"
e2e_expect_at 10 62 "179   │"
e2e_expect_at 7 5 "128   Ç"
e2e_keys Down
e2e_wait_for "219   █" || e2e_fail "no fourth page"
e2e_expect_at 18 24 "219   █"
e2e_keys p
sleep 0.3
[ -e "$E2E_TMP/printed" ] && e2e_fail "the chart printed something"

e2e_keys Escape
e2e_wait_gone "A S C I I   C H A R T" || e2e_fail "Esc does not close the chart"
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "the help window is not back"

e2e_log "F3: the scan of chars.txt and its printout"
e2e_keys F3
e2e_wait_for "ASCII VALUES CONTAINED IN FILE" || e2e_fail "no scan result"
e2e_wait_for "'P' For Hard Copy" || e2e_fail "no hard copy offer"
e2e_expect_at 1 69 " FILE_ASCII "
e2e_expect_at 8 5 "  1   ☺   Ctrl A"  # the scan starts on the first page
e2e_keys P
e2e_wait_printed "$E2E_TMP/printed"
printed="$E2E_TMP/printed"
[ "$(head -n 1 "$printed")" = "                  ASCII VALUES CONTAINED IN FILE: chars.txt"$'\r' ] ||
  e2e_fail "printed heading: $(head -n 1 "$printed" | od -c | head -3)"
grep -qF $'  67   C        1 |' "$printed" || e2e_fail "no count for C"
grep -qF $'   1  SOH       1 |' "$printed" || e2e_fail "no count for SOH"
grep -qF $' 233            1 |' "$printed" || e2e_fail "no count for 233"
summary="$(grep -aE '^ {19}[A-Z][a-z].* : [0-9]+ ' "$printed" | tr -d '\r')"
expected_summary="                   Control Characters (Other than CR-LF) : 1 
                   Punctuation Characters                : 1 
                   Numeric Characters                    : 2 
                   Upper Case Characters                 : 1 
                   Lower Case Characters                 : 3 
                   High Bit Characters                   : 1 "
[ "$summary" = "$expected_summary" ] || e2e_fail "summary: $summary"
[ "$(grep -c $'\f' "$printed")" = 2 ] || e2e_fail "not two pages"

e2e_keys Escape
e2e_wait_gone "ASCII VALUES CONTAINED IN FILE" || e2e_fail "Esc does not close the scan result"
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "the help window is not back after the scan"
e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "Esc does not close the help window"
e2e_leave

e2e_log "F3 on a LF list: its CR is a control character like its SOH"
printf 'Ann\nBo\r\nCy\x01\n' >"$E2E_TMP/lf.txt"
rm -f "$printed"
e2e_run /Q /R
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no list selection"
e2e_keys Enter
e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no list picker"
e2e_keys l Enter
e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after picking lf.txt"
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window"
e2e_keys F3
e2e_wait_for "ASCII VALUES CONTAINED IN FILE" || e2e_fail "no scan result of lf.txt"
e2e_keys P
e2e_wait_printed "$printed"
grep -qF "ASCII VALUES CONTAINED IN FILE: lf.txt" "$printed" || e2e_fail "lf.txt not printed"
grep -qF $'  13  CR        1 |' "$printed" || e2e_fail "no count for the CR of lf.txt"
grep -qF $'Control Characters (Other than CR-LF) : 2 \r' "$printed" ||
  e2e_fail "lf.txt summary: $(grep -a 'Control' "$printed")"
e2e_keys Escape
e2e_wait_gone "ASCII VALUES CONTAINED IN FILE" || e2e_fail "Esc does not close the scan of lf.txt"
e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "Esc does not close the help window"
e2e_leave
e2e_log "PASS"
