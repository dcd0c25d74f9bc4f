# Helpers for end-to-end tests that drive the real tabrook binary inside tmux.
# Source it from a test script:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup "$1"                    # the tabrook binary
#   e2e_start_shell 80 25 xterm-256color
#   e2e_run /Q                        # tabrook /Q in the pane's shell
#   e2e_wait_for " Tabrook "
#   e2e_expect_at 1 34 " Tabrook "
#   e2e_keys Escape; e2e_wait_for "Exit"; e2e_keys E
#   e2e_wait_exit 0
#   e2e_expect_restored
#
# Every test gets its own tmux server on a private socket and its own
# temporary working directory; both go away when the script ends, also on
# failure. Waits poll the pane with a timeout instead of sleeping.

set -u

E2E_BIN=""
E2E_TMP=""
E2E_SOCKET=""
E2E_SESSION="e2e"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"  # seconds for each wait
E2E_EXIT=""
E2E_RUN=0  # counts the program's runs, to tell their endings apart

# tmux on the private socket, with no user configuration and UTF-8 on.
e2e_tmux() {
  LC_ALL=C.UTF-8 tmux -u -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"
}

e2e_cleanup() {
  if [ -n "$E2E_SOCKET" ]; then e2e_tmux kill-server >/dev/null 2>&1 || true; fi
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
    # Processes of the panes may still be ending.
    local tries=0
    until rm -rf "$E2E_TMP" 2>/dev/null || [ $tries -ge 20 ]; do
      tries=$((tries + 1))
      sleep 0.05
    done
  fi
}

# e2e_setup BINARY: checks the binary and tmux, makes the working directory.
e2e_setup() {
  E2E_BIN="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  [ -x "$E2E_BIN" ] || { echo "FAIL: no tabrook binary at $1" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/tabrook-e2e.XXXXXX")"
  E2E_SOCKET="tabrook-e2e-$$-$RANDOM"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM HUP
  # The server stays up when a test ends its last session: a new session
  # asked for while an emptied server is still going away fails with
  # "server exited unexpectedly". e2e_cleanup ends the server.
  cat >"$E2E_TMP/tmux.conf" <<'EOF'
set -g exit-empty off
set -g status off
set -g remain-on-exit on
set -g history-limit 2000
set -g escape-time 0
EOF
  # The pane runs this to start the program: it records the program's pid
  # and the terminal modes before and after, then prints the exit status.
  cat >"$E2E_TMP/.run" <<'EOF'
#!/bin/bash
run=$1
shift
ulimit -c 0
stty -g >"$E2E_TMP/.stty.before"
( echo "$BASHPID" >"$E2E_TMP/.pid"; exec "$E2E_BIN" "$@" )
code=$?
stty -g >"$E2E_TMP/.stty.after"
echo "[e2e-run-$run-exit:$code]"
EOF
  chmod +x "$E2E_TMP/.run"
}

e2e_log() { echo "--- $*"; }

# e2e_fail MESSAGE: reports, shows the pane, ends the test.
e2e_fail() {
  echo "FAIL: $*" >&2
  if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- pane:" >&2
    e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 || true
  fi
  exit 1
}

# e2e_start_shell COLS ROWS [TERM] [NAME=VALUE ...]: a new session of that
# size running an interactive bash in the working directory with prompt
# "e2e$ ", a clean environment (LANG=C.UTF-8 unless given) and the TERM
# given (xterm-256color by default). Waits for the prompt.
e2e_start_shell() {
  local cols="$1" rows="$2" term="${3:-xterm-256color}"
  shift 2
  [ $# -gt 0 ] && shift
  e2e_stop_session
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" -c "$E2E_TMP" -- \
    env -i HOME="$E2E_TMP" PATH="$PATH" TERM="$term" LANG=C.UTF-8 SHELL=/bin/sh HISTFILE= \
    E2E_TMP="$E2E_TMP" E2E_BIN="$E2E_BIN" PS1='e2e$ ' "$@" \
    bash --norc --noprofile -i ||
    e2e_fail "cannot start tmux"
  e2e_wait_for 'e2e$' || e2e_fail "no shell prompt"
}

e2e_stop_session() {
  e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1 || true
}

# e2e_keys KEY ...: tmux key names (Escape, Enter, F1, C-c, Up ...). After
# Escape the script waits past the program's Esc delay, so that a key sent
# next is not taken for Alt + that key.
e2e_keys() {
  local key
  for key in "$@"; do
    e2e_tmux send-keys -t "$E2E_SESSION" "$key" || e2e_fail "send-keys $key"
    if [ "$key" = Escape ]; then sleep 0.1; fi
  done
}

# e2e_type TEXT: types the text literally.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1" || e2e_fail "send-keys -l"; }

# e2e_command LINE: types a line into the pane's shell and presses Enter.
e2e_command() {
  e2e_type "$1"
  e2e_tmux send-keys -t "$E2E_SESSION" Enter
}

# e2e_make_list [NAME]: a small list in the test directory (names.txt).
e2e_make_list() {
  printf 'Smith,John,Paris\r\nJones,"Ann, Dr",Rome\r\n' >"$E2E_TMP/${1:-names.txt}"
}

# e2e_pick_list: at the list selection, takes the first list shown (Select,
# then the highlighted name) and waits for the main menu. Start the program
# with /R unless the test wants the header record menu.
e2e_pick_list() {
  e2e_wait_for "Pick New File Using Cursor Keys and Press Enter" || e2e_fail "no list selection"
  e2e_keys Enter
  e2e_wait_for "Move To File Using Cursor Keys and Press Enter" || e2e_fail "no list picker"
  e2e_keys Enter
  e2e_wait_for "MAIN MENU" || e2e_fail "no main menu after picking a list"
}

# e2e_start_filter_run: from the list selection of a program started with
# /R, picks the list, opens the record filters and starts their run; waits
# until the progress window is there.
e2e_start_filter_run() {
  e2e_pick_list
  e2e_keys f
  e2e_wait_for "FILTER MENU" || e2e_fail "no FILTER menu"
  e2e_keys Enter
  e2e_wait_for "F10" || e2e_fail "no filter settings screen"
  e2e_keys F10
  e2e_wait_for "TRANSLATING..." 20 || e2e_fail "no progress window"
}

# e2e_run ARG ...: starts tabrook with the arguments from the pane's shell
# (in whatever directory the shell is).
e2e_run() {
  rm -f "$E2E_TMP/.pid" "$E2E_TMP/.stty.before" "$E2E_TMP/.stty.after"
  E2E_RUN=$((E2E_RUN + 1))
  local line arg
  line="$(printf '%q' "$E2E_TMP/.run") $E2E_RUN"
  for arg in "$@"; do line+=" $(printf '%q' "$arg")"; done
  e2e_command "$line"
}

# e2e_pid: the running program's process id (waits for it to start).
e2e_pid() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -s "$E2E_TMP/.pid" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not start"
    sleep 0.02
  done
  cat "$E2E_TMP/.pid"
}

# e2e_screen [-e]: the pane's text now (-e: with colour escapes).
e2e_screen() { e2e_tmux capture-pane -p "$@" -t "$E2E_SESSION"; }

# e2e_row N: row N (from 1) of the pane, trailing blanks kept.
e2e_row() { e2e_tmux capture-pane -p -N -t "$E2E_SESSION" | sed -n "${1}p"; }

# e2e_text_at ROW COL LENGTH: the characters at that place of the pane
# (blanks past the end of what the row holds).
e2e_text_at() {
  local line
  line="$(e2e_row "$1")"
  LC_ALL=C.UTF-8 bash -c 't="${1:$2:$3}"; while [ ${#t} -lt $3 ]; do t+=" "; done; printf "%s" "$t"' \
    _ "$line" "$(($2 - 1))" "$3"
}

# e2e_expect_at ROW COL TEXT: fails unless TEXT stands at (ROW, COL).
e2e_expect_at() {
  local got
  got="$(e2e_text_at "$1" "$2" "$(LC_ALL=C.UTF-8 bash -c 'printf "%s" "${#1}"' _ "$3")")"
  [ "$got" = "$3" ] || e2e_fail "expected '$3' at row $1 column $2, found '$got'"
}

# e2e_wait_for TEXT [SECONDS]: until the pane shows TEXT; 1 on timeout.
e2e_wait_for() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
  while :; do
    e2e_screen | grep -qF -- "$1" && return 0
    [ $SECONDS -lt $deadline ] || break
    sleep 0.05
  done
  echo "timed out waiting for '$1'" >&2
  return 1
}

# e2e_wait_for_regex REGEX [SECONDS] [-e]: as e2e_wait_for, an extended
# regular expression, on the text with colour escapes when -e is given.
e2e_wait_for_regex() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
  while :; do
    e2e_screen ${3:-} | grep -qE -- "$1" && return 0
    [ $SECONDS -lt $deadline ] || break
    sleep 0.05
  done
  echo "timed out waiting for /$1/" >&2
  return 1
}

# e2e_wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
e2e_wait_gone() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT}))
  while :; do
    e2e_screen | grep -qF -- "$1" || return 0
    [ $SECONDS -lt $deadline ] || break
    sleep 0.05
  done
  echo "timed out waiting for '$1' to go" >&2
  return 1
}

# e2e_close_finished: waits for the FINISHED window of a run, presses Enter
# and waits until the window is gone; fails when either does not come. The
# window keeps a key typed while its tones sound, so one Enter closes it.
e2e_close_finished() {
  e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
  e2e_keys Enter
  e2e_wait_gone "FINISHED" || e2e_fail "FINISHED stays after Enter"
}

# e2e_leave: at the main menu, Esc and Exit: the program ends with 0 and
# the terminal is as it was.
e2e_leave() {
  e2e_keys Escape
  e2e_wait_for "Remain" || e2e_fail "no quit question"
  e2e_keys e
  e2e_wait_exit 0
  e2e_expect_restored
}

# e2e_wait_exit [CODE] [SECONDS]: until the program's last run ended; sets
# E2E_EXIT and fails if CODE is given and differs.
e2e_wait_exit() {
  local deadline=$((SECONDS + ${2:-$E2E_TIMEOUT})) found
  while :; do
    found="$(e2e_screen | grep -oE "\\[e2e-run-$E2E_RUN-exit:[0-9]+\\]" | tail -n 1)"
    [ -n "$found" ] && break
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end"
    sleep 0.05
  done
  found="${found#*:}"
  E2E_EXIT="${found%]}"
  if [ $# -gt 0 ] && [ -n "$1" ] && [ "$E2E_EXIT" != "$1" ]; then
    e2e_fail "exit status $E2E_EXIT, expected $1"
  fi
  return 0
}

# e2e_pane_flag NAME: a tmux format of the pane (alternate_on, cursor_flag ...).
e2e_pane_flag() { e2e_tmux display-message -p -t "$E2E_SESSION" "#{$1}"; }

# e2e_expect_restored: after the program ended, the terminal is as before:
# same stty modes, normal screen, visible cursor, normal keypad and no mouse,
# and the shell prompt back.
e2e_expect_restored() {
  [ -s "$E2E_TMP/.stty.before" ] && [ -s "$E2E_TMP/.stty.after" ] ||
    e2e_fail "terminal modes were not recorded"
  cmp -s "$E2E_TMP/.stty.before" "$E2E_TMP/.stty.after" ||
    e2e_fail "terminal modes differ: $(cat "$E2E_TMP/.stty.before") / $(cat "$E2E_TMP/.stty.after")"
  [ "$(e2e_pane_flag alternate_on)" = 0 ] || e2e_fail "still on the alternate screen"
  [ "$(e2e_pane_flag cursor_flag)" = 1 ] || e2e_fail "cursor still hidden"
  [ "$(e2e_pane_flag keypad_cursor_flag)" = 0 ] || e2e_fail "cursor keys left in application mode"
  [ "$(e2e_pane_flag mouse_any_flag)" = 0 ] || e2e_fail "mouse reporting left on"
  local deadline=$((SECONDS + 5))
  until [ "$(e2e_screen | grep . | tail -n 1)" = 'e2e$' ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "no shell prompt after the program"
    sleep 0.05
  done
}

# e2e_resize COLS ROWS: resizes the session's window (the program gets
# SIGWINCH).
e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2" || e2e_fail "resize"; }

# e2e_record FILE: from now on the bytes the program writes to the pane are
# appended to FILE.
e2e_record() { e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >>'$1'"; }

# e2e_cpu_ticks PID: user + system CPU time of a process, in clock ticks.
e2e_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# e2e_ruler_marks COLUMN...: on the ruler of the conversion from fixed
# records, its cursor at column 1, a mark placed with Enter at each column
# (in order). The screen drops keys typed ahead after each key, so each key
# waits for its effect.
e2e_ruler_marks() {
  local column=1 target before deadline
  for target in "$@"; do
    while [ $column -lt "$target" ]; do
      e2e_keys Right
      column=$((column + 1))
      e2e_wait_for " Col: $column " || e2e_fail "the cursor did not reach column $column"
    done
    before="$(e2e_row 11)"
    e2e_keys Enter
    deadline=$((SECONDS + E2E_TIMEOUT))
    while [ "$(e2e_row 11)" = "$before" ]; do
      [ $SECONDS -lt $deadline ] || e2e_fail "Enter placed no mark at column $column"
      sleep 0.05
    done
  done
}

# e2e_expect_file NAME BYTES: the file NAME of the test directory holds
# exactly BYTES.
e2e_expect_file() {
  [ "$(cat "$E2E_TMP/$1"; printf .)" = "$2." ] || e2e_fail "$1: $(od -c "$E2E_TMP/$1" | head)"
}

# e2e_wait_printed FILE: until the printout in FILE (TABROOK_PRINTER) ends
# with its form feed, for at most five seconds.
e2e_wait_printed() {
  for _ in $(seq 50); do
    [ -s "$1" ] && tail -c 1 "$1" | grep -q $'\f' && return 0
    sleep 0.1
  done
}
