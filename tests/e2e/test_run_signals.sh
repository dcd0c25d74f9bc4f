#!/usr/bin/env bash
# Signals during a run on a large list, in the real terminal: SIGTERM, SIGHUP
# and SIGINT from outside, and a crash (SIGSEGV), while the record filter
# rewrites the list. Each time the terminal is given back (the shell's
# screen, the stty modes as before), the list is byte for byte as it was and
# the work file is gone.
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_run_signals.sh path/to/tabrook}"

# About 180 MB, on one processor: a run over it lasts long enough to be
# interrupted, where with a worker on every processor it could end before
# the signal (test_batch.sh stops a run shared out to worker threads).
if command -v taskset >/dev/null; then
  taskset -pc "$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')" $$ >/dev/null || e2e_fail "taskset"
fi
list="$E2E_TMP/names.txt"
yes 'Ann Lee,(206) 555-1212,"Paris, FR",12 Main St.,Apt. 3-B' | head -n 3000000 |
  sed 's/$/\r/' >"$list"
cp "$list" "$E2E_TMP/names.orig"

# Starts the program, opens the record filters and starts their run; waits
# until the progress window is there.
start_run() {
  e2e_run /Q /R
  e2e_start_filter_run
}

e2e_start_shell 80 25 xterm-256color
for signal in TERM:143 HUP:129 INT:130 SEGV:139; do
  name=${signal%%:*}
  e2e_log "SIG$name during a run"
  start_run
  pid="$(e2e_pid)"
  # The work file is being written: the run is under way.
  for _ in $(seq 400); do [ -s "$E2E_TMP/names.\$\$\$" ] && break; sleep 0.005; done
  [ -s "$E2E_TMP/names.\$\$\$" ] || e2e_fail "no work file during the run"
  kill -0 "$pid" 2>/dev/null || e2e_fail "the run ended before the signal"
  e2e_screen | grep -q FINISHED && e2e_fail "the run finished before the signal"
  kill -s "$name" "$pid"
  e2e_wait_exit "" 20
  if [ "$E2E_EXIT" != "${signal##*:}" ]; then
    # A sanitizer build reports a crash itself and ends with 1.
    [ "$name" = SEGV ] && [ "$E2E_EXIT" = 1 ] || e2e_fail "SIG$name: exit status $E2E_EXIT"
  fi
  e2e_expect_restored
  cmp -s "$list" "$E2E_TMP/names.orig" || e2e_fail "SIG$name: the list changed"
  [ -e "$E2E_TMP/names.\$\$\$" ] && e2e_fail "SIG$name: the work file stayed"
  leftovers="$(cd "$E2E_TMP" && ls -A | grep -v -e '^names\.txt$' -e '^names\.orig$' -e '^\.' -e '^tmux\.conf$')"
  [ -z "$leftovers" ] || e2e_fail "SIG$name left: $leftovers"
done

e2e_log "PASS"
