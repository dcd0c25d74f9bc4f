#!/usr/bin/env bash
# Both programs meeting odd standard streams and a terminal that goes away:
# closed descriptors 0-2 (nothing the program opens takes their place), a
# standard error whose reader is gone (no SIGPIPE death: a clean stop with
# the list as it was and no work file), and a terminal whose other side is
# killed while tabrook waits for a key or runs (no spinning: it ends as on
# a hang-up, the list as it was, the work file gone); terminals that cannot
# address the cursor are refused as unknown ones are.
#
#   bash test_odd_streams.sh path/to/tabrook
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "${1:?usage: test_odd_streams.sh path/to/tabrook}"
RUN="$(dirname "$E2E_BIN")/tabrook-run"
[ -x "$RUN" ] || e2e_fail "no tabrook-run beside $E2E_BIN"
cd "$E2E_TMP" || e2e_fail "no working directory"

good=$'Name,Phone\r\nAnn,555\r\nBo,556\r\n'
mixed=$'Name,Phone\r\nAnn,555\r\nonly one\r\nBo,556\r\n'
printf '%s' "$good" >good.want
# is_good FILE: the file holds the verified list, byte for byte.
is_good() { cmp -s "$1" good.want; }

e2e_log "tabrook-run with descriptors 0, 1 and 2 closed"
for closed in '2>&-' '<&- >&- 2>&-'; do
  printf '%s' "$mixed" >d.txt
  eval "\"\$RUN\" verify d.txt $closed"
  is_good d.txt || e2e_fail "$closed: the list holds: $(od -c d.txt | head)"
  [ "$(cat d.bad)" = $'11,only one\r' ] || e2e_fail "$closed: the bad records: $(cat d.bad)"
  [ ! -e 'd.$$$' ] || e2e_fail "$closed: the work file stayed"
  rm -f d.bad
done
# During a run on a large list: standard error is the null device, not the
# work file (which would take descriptor 2 and get the progress lines).
yes 'Ann Lee,(206) 555-1212,"Paris, FR",12 Main St.,Apt. 3-B' | head -n 1500000 |
  sed 's/$/\r/' >names.txt
cp names.txt names.orig
"$RUN" verify names.txt 2>&- &
pid=$!
for _ in $(seq 1000); do [ -e 'names.$$$' ] && break; sleep 0.005; done
[ -e 'names.$$$' ] || e2e_fail "no work file seen during the run"
fd2="$(readlink "/proc/$pid/fd/2")"
wait "$pid" || e2e_fail "the run on the large list failed"
[ "$fd2" = /dev/null ] || e2e_fail "descriptor 2 of tabrook-run during the run is $fd2"
cmp -s names.txt names.orig || e2e_fail "the verified large list changed"

e2e_log "tabrook-run whose standard error has no reader"
# A pipe whose reading end is closed before the program starts: every write
# to it fails. SIGPIPE is left at its default for the program.
no_reader() {
  python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run(sys.argv[1:], stdout=w, stderr=w).returncode)' "$@"
}
# Told before the run starts: the run stops before it changes anything.
long_field="$(printf 'x%.0s' $(seq 1200))"
printf 'Name,Note\r\nAnn,%s\r\nBo,short\r\n' "$long_field" >w.txt
cp w.txt w.orig
status="$(no_reader "$RUN" to-fixed --autosize w.txt)"
[ "$status" = 141 ] || e2e_fail "a note to nobody: status $status (a negative one is a signal)"
cmp -s w.txt w.orig || e2e_fail "a run that could not tell its note changed the list"
[ ! -e 'w.$$$' ] || e2e_fail "the work file stayed after a broken pipe"
# Told only at the end: the run is done, the summary goes nowhere.
printf '%s' "$mixed" >d.txt
status="$(no_reader "$RUN" verify d.txt)"
[ "$status" = 0 ] || e2e_fail "a summary to nobody: status $status"
is_good d.txt || e2e_fail "the finished run's list: $(cat d.txt)"
[ ! -e 'd.$$$' ] || e2e_fail "the work file stayed after the summary's broken pipe"
rm -f d.bad

# e2e_gone PID SECONDS: the process ends within the time.
e2e_gone() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

e2e_log "tabrook-run with a settings file that is a named pipe"
mkfifo PIPE.TRL
printf '%s' "$mixed" >d.txt
timeout 10 "$RUN" literal --pairs PIPE.TRL d.txt 2>err.log
status=$?
[ "$status" = 2 ] || e2e_fail "a named pipe as settings: status $status: $(cat err.log)"
grep -qF "PIPE.TRL is not a regular file" err.log || e2e_fail "a named pipe as settings: $(cat err.log)"
rm -f PIPE.TRL

e2e_log "tabrook with standard error closed"
rm -f d.txt w.txt  # names.txt is the one list the screens offer
e2e_start_shell 80 25 xterm-256color
# Started by sh -c, which opens no file of its own before the exec.
e2e_command "sh -c 'echo \$\$ >std.pid; exec \"\$E2E_BIN\" /Q /R' 2>&-"
e2e_pick_list
pid="$(cat std.pid)"
[ "$(readlink "/proc/$pid/fd/2")" = /dev/null ] ||
  e2e_fail "descriptor 2 of tabrook is $(readlink "/proc/$pid/fd/2")"
e2e_keys Escape
e2e_wait_for "Remain" || e2e_fail "no quit question"
e2e_keys e
e2e_gone "$pid" 5 || e2e_fail "tabrook did not end"
e2e_wait_for 'e2e$' || e2e_fail "no prompt after tabrook"

e2e_log "terminals that cannot address the cursor, and unknown ones"
for term in dumb no-such-terminal; do
  rm -f "$E2E_TMP/.pid"
  E2E_RUN=$((E2E_RUN + 1))
  e2e_command "TERM=$term $(printf '%q' "$E2E_TMP/.run") $E2E_RUN /Q"
  e2e_wait_exit 1
  e2e_screen | grep -qF "tabrook: cannot use the terminal type \"$term\"" ||
    e2e_fail "TERM=$term: no refusal on the screen"
  e2e_expect_restored
done

e2e_log "the terminal goes away while tabrook waits for a key"
gone="$E2E_SOCKET-gone"
LC_ALL=C.UTF-8 tmux -L "$gone" -f "$E2E_TMP/tmux.conf" new-session -d -x 80 -y 25 -c "$E2E_TMP" \
  "env TERM=xterm-256color setsid -w sh -c 'echo \$\$ >gone.pid; exec \"$E2E_BIN\" /Q'" ||
  e2e_fail "cannot start the second tmux server"
deadline=$((SECONDS + 10))
until LC_ALL=C.UTF-8 tmux -L "$gone" capture-pane -p 2>/dev/null | grep -q "Pick New File"; do
  [ $SECONDS -lt $deadline ] || e2e_fail "tabrook did not start in the second server"
  sleep 0.05
done
pid="$(cat gone.pid)"
LC_ALL=C.UTF-8 tmux -L "$gone" kill-server
e2e_gone "$pid" 5 || { kill -KILL "$pid"; e2e_fail "tabrook stayed after its terminal went away"; }

e2e_log "the terminal goes away during a run"
cp names.orig names.txt
e2e_command "setsid -w sh -c 'echo \$\$ >gone.pid; exec \"\$E2E_BIN\" /Q /R'"
e2e_start_filter_run
for _ in $(seq 100); do [ -s 'names.$$$' ] && break; sleep 0.02; done
[ -s 'names.$$$' ] || e2e_fail "no work file during the run"
pid="$(cat gone.pid)"
e2e_tmux kill-server
e2e_gone "$pid" 10 || { kill -KILL "$pid"; e2e_fail "tabrook stayed after its terminal went away"; }
cmp -s names.txt names.orig || e2e_fail "the list changed"
[ ! -e 'names.$$$' ] || e2e_fail "the work file stayed"

e2e_log "PASS"
