#!/usr/bin/env bash
# The README's five-minute walk-through, key for key, on a copy of the
# sample lists: what it says the screens show and the files it says come
# out are checked, so that the README and the samples stay true.
#
#   bash test_walkthrough.sh path/to/tabrook [ROWS]
#
# ROWS 24: on a terminal of 80x24, where the screen is shown without its
# title row and the title's texts are the window title.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_walkthrough.sh path/to/tabrook [ROWS]}"
rows="${2:-25}"
hidden=$((25 - rows))  # screen rows above the terminal's first
root="$(cd "$(dirname "$0")/../.." && pwd)"
cp "$root"/samples/* "$E2E_TMP"/

# FILE holds, byte for byte, the lines of standard input, each ending in
# CR-LF.
expect_list() {
  local want
  want="$(mktemp)"
  sed 's/$/\r/' >"$want"
  if ! cmp -s "$want" "$E2E_TMP/$1"; then
    diff <(cat -A "$want") <(cat -A "$E2E_TMP/$1") >&2
    rm -f "$want"
    e2e_fail "$1 is not what the walk-through says"
  fi
  rm -f "$want"
}

# A key once the screen shows TEXT (screens drop keys typed ahead).
after() {
  e2e_wait_for "$1" || e2e_fail "${2:-no '$1'}"
  shift 2
  [ $# -gt 0 ] && e2e_keys "$@"
  return 0
}

e2e_start_shell 80 "$rows" xterm-256color
own_title="$(e2e_pane_flag pane_title)"
e2e_run /C

e2e_log "1. pick clients.txt, keep its header"
after "T A B R O O K" "no opening screen" x
after "Pick New File Using Cursor Keys and Press Enter" "no SWITCH menu" Enter
after "Move To File Using Cursor Keys and Press Enter" "no picker" Enter
after "HEADER RECORD MENU" "no header menu" Enter
after "MAIN MENU" "no main menu"
if [ $hidden = 0 ]; then
  e2e_expect_at 1 2 "clients.txt"
else
  [ "$(e2e_pane_flag pane_title)" = "clients.txt - Tabrook - MAIN" ] ||
    e2e_fail "window title '$(e2e_pane_flag pane_title)'"
fi

e2e_log "2. Verify, Go, View BAD"
e2e_keys v
after "Start Field Count and Quote Balance Verify Process" "no VERIFY menu" g
after "Records Input: 16       Records Output: 14       Invalid Records: 2" "not 16, 14 and 2"
e2e_close_finished
e2e_keys v
after "VIEWING FILE" "no viewer"
e2e_wait_for "Ines Carvalho" || e2e_fail "the short record is not in clients.bad"
e2e_wait_for "Lena Borovik" || e2e_fail "the open quote is not in clients.bad"
e2e_keys Escape
after "View Current .BAD File" "no VERIFY menu after the viewer" Escape
after "Verify Field Count and Quote Balance" "no main menu"
expect_list clients.bad <<'EOF'
11,Ines Carvalho,61 Tern Street,Ashcombe,OR,97402
10,Lena Borovik,"9 Crane Sq, Flat 4,Ashcombe,OR,97402,541-555-0128
EOF

e2e_log "3. telephone numbers"
e2e_keys f
after "Run Filter on Entire File" "no FILTER menu" p
after "Pick Field Using Cursor Keys and Press Enter" "no field picker"
for _ in 1 2 3 4 5; do e2e_keys Down; sleep 0.1; done
e2e_keys Enter
after "Define Settings By Pressing '1' thru '2'" "no phone screen" 1
after "FILTER PHONE MENU" "no PHONE menu" Enter
after "Enter Output Format Including All Punctuation" "no format dialog"
e2e_type "("
e2e_keys M-a
e2e_type ") "
e2e_keys M-p
e2e_type "-"
e2e_keys M-s
after "(A) P-S___" "the layout is not shown" Enter
after "1) Format :  (A) P-S" "the layout is not the setting" F8
after "Record: 2 " "F8" F8
after "(503) 555-0177" "503.555.0177 is not shown standardised" F6
after "Save to File:" "no name prompt"
e2e_type phone
e2e_keys Enter
e2e_wait_gone "Save to File:" || e2e_fail "the name prompt stays"
[ -s "$E2E_TMP/phone.FLP" ] || e2e_fail "no phone.FLP"
e2e_keys F10
after "Records Read : 14      Records Changed : 10" "not 10 of 14 changed"
e2e_close_finished
after "Run Filter on Telephone Number Field" "no FILTER menu after the run" Escape
after "Filter Quotes, Spaces, Periods, Hyphens" "no main menu"

e2e_log "4. divide the names"
e2e_keys d
after "Pick Field Using Cursor Keys and Press Enter" "no field picker" Enter
after "Define Settings By Pressing '1' thru '4'" "no divide screen" 1
after "New Field Name:" "no name prompt"
e2e_type Last
e2e_keys Enter
after "1) Name For New Field    : Last" "the name is not the setting" F8
after "Peterby" "Ann Peterby is not divided in the sample" F10
e2e_close_finished
after "Divide One Field into Two" "no main menu after the run"
# Every number in one layout, none of its digits lost; the names divided
# at their last blank (Carla keeps the second of her two blanks).
expect_list clients.txt <<'EOF'
Name,Last,Street,City,State,Zip,Phone
Ann,Peterby,12 Alder Lane,Port Merrow,OR,97031,(503) 555-0142
Dr. Basil,Quenton,"4410 Harbor Rd, Apt 2",Port Merrow,OR,97031,(503) 555-0177
Carla ,Mendoza-Reyes,88 Fenwick St.,Lindell,WA,98012,(503) 555-0190
Dmitri,Olafsen,7 Quarry Hill,Lindell,WA,98012,(503) 555-0123
Edith Vane,Jr.,"1 Mill Pond Way, Unit B",Ashcombe,OR,97402,(541) 555-0105
Farid,Nassar,230 Juniper Ct,Ashcombe,OR,97402,(541) 555-0163
Greta,Holm,19 Birchwood Dr,Port Merrow,OR,97031,(503) 555-0119
Hollis,Brandt,5 Orchard Row,Lindell,WA,98012,(503) 555-0188
Jonas,Whitfield,402 Lark Ave.,Port Merrow,OR,97031,(503) 555-0131
Kiri,Tane,17 Kelp Bay Rd,Lindell,WA,98012,(503) 555-0156
Marcus,Oyelaran,300 Cedar Loop,Port Merrow,OR,97031,(503) 555-0174
Nadia,Sorensen-Pike,26 Heron Walk,Lindell,WA,98012,(503) 555-0109
Otto,Greaves,8 Sandpiper Ln,Ashcombe,OR,97402,(541) 555-0197
EOF

e2e_log "5. members.txt to delimited with members.FMT"
e2e_keys s
after "Pick New File Using Cursor Keys and Press Enter" "no SWITCH menu" Enter
after "Move To File Using Cursor Keys and Press Enter" "no picker" m
sleep 0.2
e2e_keys Enter
after "FIRST RECORD IN FILE: members.txt" "members.txt not picked" Enter
after "MAIN MENU" "no main menu on members.txt" t
after "Translate Literally using ASCII values" "no TRANSLATE menu" c
after "Convert Comma Delimited to Fixed Field" "no CONVERSION menu" f
after "Add Quotes Only When Needed" "no quotes question" Enter
after "Divide Record into Fields" "no ruler" F5
after "members.FMT" "members.FMT is not offered" Enter
after "Add Quotes Only When Needed" "no quotes question after loading" Enter
after "Divide Record into Fields" "no ruler after loading"
e2e_expect_at $((11 - hidden)) 5 "►                  ◄►            ◄►          ◄"
e2e_keys F8
after "BECKETT, RUTH" "F8" F10
e2e_close_finished
expect_list members.txt <<'EOF'
"ADAMS, KIM",OSLO FALLS,503 555 0111
"BECKETT, RUTH",PORT MERROW,503 555 0122
"CHO, MIN-JUN",LINDELL,503 555 0133
"DELACROIX, PAUL",ASHCOMBE,541 555 0144
"EKWUEME, ADA",PORT MERROW,503 555 0155
"FARRELL, SEAN",LINDELL,503 555 0166
EOF

e2e_log "6. look and leave"
after "Convert Fixed Field to Comma Delimited" "no CONVERSION menu" Escape
after "Convert Current File to Other Format" "no TRANSLATE menu" Escape
after "MAIN MENU" "no main menu" v
after "Start Field Count and Quote Balance Verify Process" "no VERIFY menu" t
after "\"ADAMS, KIM\",OSLO FALLS,503 555 0111" "the list is not shown" Escape
after "View Current List" "no VERIFY menu" Escape
after "Verify Field Count and Quote Balance" "no main menu" Escape
after "Remain" "no quit question" e
e2e_wait_exit 0
e2e_expect_restored
[ "$(e2e_pane_flag pane_title)" = "$own_title" ] || e2e_fail "the window title is not given back"
[ "$(LC_ALL=C ls "$E2E_TMP" | grep -vx tmux.conf | tr '\n' ' ')" = "CLEAN.FLR clients.FLP clients.bad clients.txt members.FMT members.txt phone.FLP " ] ||
  e2e_fail "files after the walk-through: $(cd "$E2E_TMP" && ls)"
e2e_log "PASS"
