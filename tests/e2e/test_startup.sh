#!/usr/bin/env bash
# Start-up of the real binary: the usage text on plain output, the full
# screen in tmux on colour, 8-colour, monochrome and non-UTF-8 terminals,
# the size notice, and the terminal given back after every ending.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_startup.sh path/to/tabrook}"

root="$(cd "$(dirname "$0")/../.." && pwd)"
version="$(sed -nE 's/^project\(tabrook VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || e2e_fail "no version in CMakeLists.txt"

expected_usage="$E2E_TMP/usage.expected"
cat >"$expected_usage" <<EOF
Tabrook $version - Data Translation Utility

 START-UP OPERATION
     /R  - Disable Header Record Menu
     /Q  - Quick Start Up, Skip Opening Screen
     /K  - Give Option to Keep .BKU File (~2 X Disk Space)
     /D  - Save Removed Header Portion on Irregular Files (.HDR)

 VIDEO/PRINTER OPTIONS
     /S  - SNOW Checking (Use BIOS)
     /C  - Color Display
     /G  - Growing Windows
     /Pn - Select Printer Port (1-3), Use '0' for Serial Printer
     /I  - Select IBM Graphics Compatible Printer for ASCII Tables
     /Wn - Select Carriage Width of Printer in Verify/Print Bad (default 80)

 READ-AHEAD RECORD BUFFERING
     /Bn - Bytes to read-ahead during file operations (default 512)
EOF

# Leaves the program the way a user does: Esc asks the quit question.
quit_tabrook() {
  e2e_keys Escape
  e2e_wait_for "Remain" || e2e_fail "no quit question after Esc"
  e2e_keys E
}

# wait_title TEXT: until the pane's window title is TEXT; fails on timeout.
wait_title() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(e2e_pane_flag pane_title)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "window title '$(e2e_pane_flag pane_title)', not '$1'"
    sleep 0.05
  done
}

# Starts tabrook in the pane, picks the list and waits for the main menu.
start_tabrook() {
  e2e_run /R "$@"
  e2e_pick_list
}
e2e_make_list

# --- Usage and version on plain output, no terminal needed.
e2e_log "usage text"
for arg in "?" "--help" "-h"; do
  out="$E2E_TMP/usage.out"
  timeout 5 "$E2E_BIN" "$arg" </dev/null >"$out" 2>"$E2E_TMP/usage.err" ||
    e2e_fail "tabrook $arg ended with $?"
  diff -u "$expected_usage" "$out" || e2e_fail "usage text of 'tabrook $arg' differs"
  [ ! -s "$E2E_TMP/usage.err" ] || e2e_fail "tabrook $arg wrote to stderr"
done
[ "$(timeout 5 "$E2E_BIN" --version </dev/null)" = "tabrook $version" ] ||
  e2e_fail "--version printed '$("$E2E_BIN" --version)'"
if timeout 5 "$E2E_BIN" /Q </dev/null >/dev/null 2>"$E2E_TMP/notty.err"; then
  e2e_fail "the full screen started without a terminal"
fi
grep -q "terminal" "$E2E_TMP/notty.err" || e2e_fail "no message without a terminal"

# --- On a terminal the usage text is plain output too.
e2e_start_shell 80 25 xterm-256color
e2e_log "usage on a terminal"
e2e_run --help
e2e_wait_exit 0
e2e_wait_for "READ-AHEAD RECORD BUFFERING" || e2e_fail "usage not shown on the terminal"
e2e_expect_restored

# --- The full screen at 80x25: title bar places, idle without spinning,
# signal keys are plain keys, a clean ending.
e2e_log "80x25 full screen"
start_tabrook /Q
e2e_expect_at 1 34 " Tabrook "
e2e_expect_at 1 75 " MAIN "
[ "$(e2e_text_at 1 80 1)" = " " ] || e2e_fail "column 80 is not the end of ' MAIN '"
[ "$(e2e_pane_flag alternate_on)" = 1 ] || e2e_fail "not on the alternate screen"
[ "$(e2e_pane_flag cursor_flag)" = 0 ] || e2e_fail "cursor shown outside a field"
pid="$(e2e_pid)"
before="$(e2e_cpu_ticks "$pid")"
sleep 2
after="$(e2e_cpu_ticks "$pid")"
e2e_log "CPU while waiting 2 s: $((after - before)) ticks of 1/$(getconf CLK_TCK) s"
[ $((after - before)) -le 5 ] || e2e_fail "the key wait uses the processor ($((after - before)) ticks)"
e2e_keys C-c C-z C-s C-q C-v
sleep 0.2
kill -0 "$pid" 2>/dev/null || e2e_fail "a control key stopped the program"
[ "$(ps -o stat= -p "$pid" | cut -c1)" != T ] || e2e_fail "Ctrl-Z suspended the program"
e2e_expect_at 1 34 " Tabrook "
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored
e2e_wait_gone " Tabrook " 2 || e2e_fail "the program's screen is still there"

# --- Colours: 16 colours, then 8 colours with bold for bright ones.
e2e_log "colours"
start_tabrook /Q /C
e2e_wait_for_regex $'\e\\[31m\e\\[107m Tabrook ' 5 -e || e2e_fail "title not red on bright white"
e2e_screen -e | sed -n 2p | grep -qF $'\e[90m\e[40m' || e2e_fail "background not dark grey on black"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored

e2e_start_shell 80 25 xterm
start_tabrook /Q /C
e2e_wait_for_regex $'\e\\[31m\e\\[47m Tabrook ' 5 -e || e2e_fail "8 colours: title not red on white"
e2e_screen -e | sed -n 2p | grep -qF $'\e[1m\e[30m\e[40m' ||
  e2e_fail "8 colours: background not bold black on black"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored

# --- A terminal without colours shows the title reversed.
e2e_log "monochrome"
e2e_start_shell 80 25 xterm-mono
start_tabrook /Q
e2e_wait_for_regex $'\e\\[7m Tabrook ' 5 -e || e2e_fail "monochrome: title not reversed"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored

# --- A locale that is not UTF-8: line drawing and plain ASCII only.
e2e_log "non-UTF-8 locale"
e2e_start_shell 80 25 xterm-256color LANG=C
e2e_record "$E2E_TMP/c-locale.out"
start_tabrook /Q /C
e2e_expect_at 1 34 " Tabrook "
# xterm's line-drawing set has no full block: the stand-in is '#' (tmux
# shows line-drawing cells by their letters, the bytes are checked below).
e2e_expect_at 2 1 "####"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored
LC_ALL=C grep -q $'\e(0' "$E2E_TMP/c-locale.out" || e2e_fail "C locale: line-drawing set not used"
if LC_ALL=C grep -q $'[\x80-\xff]' "$E2E_TMP/c-locale.out"; then
  e2e_fail "C locale: bytes above 127 were written"
fi

# --- 80x24: the screen without its title row, whose texts become the
# window title while the row has no room; the user's title comes back when
# it has room again and at the end.
e2e_log "80x24"
e2e_start_shell 80 24 xterm-256color
own_title="$(e2e_pane_flag pane_title)"
e2e_run /Q /R
e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no SWITCH menu at 80x24"
e2e_expect_at 24 2 "F1 Help"  # the help line on the last row
wait_title "Tabrook - SWITCH"
e2e_pick_list
e2e_screen | grep -qF " Tabrook " && e2e_fail "the title row is shown at 80x24"
wait_title "names.txt - Tabrook - MAIN"
e2e_keys F1
e2e_wait_for "Help at Your Finger Tips" || e2e_fail "no help window at 80x24"
e2e_expect_at 24 1 " Enter to Continue "  # its key bar on the last row
e2e_keys Escape
e2e_wait_gone "Help at Your Finger Tips" || e2e_fail "the help window stays"
e2e_resize 80 25
e2e_wait_for " Tabrook " || e2e_fail "no title row at 80x25"
e2e_expect_at 1 75 " MAIN "
wait_title "$own_title"
e2e_resize 80 24
wait_title "names.txt - Tabrook - MAIN"
e2e_expect_at 24 2 "F1 Help"
e2e_screen | grep -qF " Tabrook " && e2e_fail "the title row stays at 80x24"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored
wait_title "$own_title"

# --- Too small: a one-line notice until the terminal is large enough, and
# Ctrl-C leaves meanwhile.
e2e_log "size notice"
e2e_start_shell 70 20 xterm-256color
e2e_run /Q /R
e2e_wait_for "Tabrook needs 80x24, the terminal is 70x20. Ctrl-C leaves." || e2e_fail "no size notice"
[ "$(e2e_screen | grep -c .)" = 1 ] || e2e_fail "more than the notice on a small terminal"
e2e_resize 80 25
e2e_wait_for " Tabrook " || e2e_fail "no screen after growing to 80x25"
e2e_pick_list
e2e_expect_at 1 34 " Tabrook "
e2e_expect_at 1 75 " MAIN "
e2e_resize 79 25
e2e_wait_for "needs 80x24, the terminal is 79x25" || e2e_fail "no notice after shrinking"
e2e_resize 100 30
e2e_wait_for " Tabrook " || e2e_fail "no screen on a larger terminal"
e2e_expect_at 1 34 " Tabrook "
[ -z "$(e2e_text_at 1 81 20 | tr -d ' ')" ] || e2e_fail "something right of column 80"
quit_tabrook
e2e_wait_exit 0
e2e_expect_restored

e2e_start_shell 79 24 xterm-256color
e2e_run /Q /R
e2e_wait_for "Tabrook needs 80x24, the terminal is 79x24. Ctrl-C leaves." || e2e_fail "no notice at 79x24"
e2e_keys C-c
e2e_wait_exit 130
e2e_expect_restored

# --- Signals from outside and a crash give the terminal back.
e2e_log "signals"
e2e_start_shell 80 25 xterm-256color
for signal in TERM:143 INT:130 HUP:129; do
  start_tabrook /Q
  kill -s "${signal%%:*}" "$(e2e_pid)"
  e2e_wait_exit "${signal##*:}"
  e2e_expect_restored
done
start_tabrook /Q
kill -s SEGV "$(e2e_pid)"
e2e_wait_exit
# A sanitizer build reports the crash itself and ends with 1.
if [ "$E2E_EXIT" != 139 ] && ! { [ "$E2E_EXIT" = 1 ] && e2e_screen | grep -q Sanitizer; }; then
  e2e_fail "a crash ended with $E2E_EXIT"
fi
e2e_expect_restored

e2e_log "PASS"
