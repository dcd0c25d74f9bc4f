#!/bin/bash
# A list in UTF-8 in a UTF-8 locale on the real terminal: its samples shown
# as characters (accents, Greek, Cyrillic, wide East Asian ones in two cells
# each, the screen's columns where they were), typed non-ASCII text as the
# search and replacement of a run, and the list compared afterwards.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

printf 'Name,City\r\nJos\xc3\xa9 M\xc3\xbcller,Z\xc3\xbcrich\r\n\xce\x91\xce\xb8\xce\xb7\xce\xbd\xce\xac,\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\r\n\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xaa\xe9\x83\x8e,\xe6\x9d\xb1\xe4\xba\xac\r\n' \
  >"$E2E_TMP/names.txt"

# The terminal columns (from 1) at which TEXT starts on row ROW, counting
# wide characters as two columns.
columns_of() {
  e2e_row "$1" | python3 -c '
import sys, unicodedata
row, text = sys.stdin.read().rstrip("\n"), sys.argv[1]
width = lambda s: sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
print(" ".join(str(1 + width(row[:i])) for i in range(len(row)) if row.startswith(text, i)))
' "$2"
}

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R
e2e_pick_list

e2e_log "Translate, Records"
e2e_keys t
e2e_wait_for "Translate Literally using ASCII values" || e2e_fail "no TRANSLATE menu"
e2e_keys r
e2e_wait_for "Enter Character Strings to Search and Replace" || e2e_fail "no translate screen"
e2e_expect_at 3 2 "Name"

e2e_log "Typed pairs: Zürich -> Zurich, Москва -> Moskva"
e2e_type "Zürich"
e2e_keys Enter
e2e_type "Zurich"
e2e_keys Enter
e2e_type "Москва"
e2e_keys Enter
e2e_type "Moskva"
e2e_wait_for "Moskva" || e2e_fail "the second replacement is not shown"
e2e_expect_at 7 42 "Zürich"
e2e_expect_at 8 42 "Москва"

e2e_log "The samples as characters, the changes seen on them"
e2e_keys F8
e2e_wait_for "┤ Record: 2   ├" || e2e_fail "F8 does not show record 2"
e2e_expect_at 3 2 "José Müller "
e2e_expect_at 4 2 "Zurich "
e2e_keys F8
e2e_wait_for "┤ Record: 3   ├" || e2e_fail "F8 does not show record 3"
e2e_expect_at 3 2 "Αθηνά "
e2e_expect_at 4 2 "Moskva "
e2e_keys F8
e2e_wait_for "┤ Record: 4   ├" || e2e_fail "F8 does not show record 4"
e2e_row 3 | grep -q "東京太郎" || e2e_fail "row 3: $(e2e_row 3)"
# Four wide characters take columns 2-9; the borders and the divider stay
# at columns 1, 40 and 80.
[ "$(columns_of 3 "東京太郎")" = 2 ] || e2e_fail "東京太郎 not at column 2: $(e2e_row 3)"
[ "$(columns_of 3 "│")" = "1 40 80" ] || e2e_fail "the columns moved: $(e2e_row 3)"
[ "$(columns_of 4 "│")" = "1 40 80" ] || e2e_fail "the columns moved: $(e2e_row 4)"

e2e_log "F10 runs"
e2e_keys F10
e2e_close_finished
e2e_wait_for "Search and Replace Using Character Strings" || e2e_fail "no TRANSLATE menu after the run"
expected="$(printf 'Name,City\r\nJos\xc3\xa9 M\xc3\xbcller,Zurich\r\n\xce\x91\xce\xb8\xce\xb7\xce\xbd\xce\xac,Moskva\r\n\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xaa\xe9\x83\x8e,\xe6\x9d\xb1\xe4\xba\xac\r\n.')"
[ "$(cat "$E2E_TMP/names.txt"; printf .)" = "$expected" ] ||
  e2e_fail "names.txt: $(od -c "$E2E_TMP/names.txt" | head)"

e2e_log "Esc back to the main menu and quit"
e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the TRANSLATE menu"
e2e_leave
echo "PASS"
