#!/bin/bash
# A list large enough for its records to be shared out to worker threads,
# verified on the real terminal: the counters and FINISHED are shown, the
# valid records stay in order in names.txt and the invalid ones go to
# names.bad in order, exactly as the list had them.

source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# 200000 records of about 60 bytes (12 MB); every 1000th record from the
# 500th lacks a field, every 1000th from the 700th opens a quote.
# What Verify must leave is written beside, out of the list picker's way.
want=$E2E_TMP/want
mkdir -p "$want"
awk -v dir="$E2E_TMP" -v want="$want" 'BEGIN {
  list = dir "/names.txt"; kept = want "/names.txt"; bad = want "/names.bad"
  printf "name,company,phone\r\n" > list
  printf "name,company,phone\r\n" > kept
  for (i = 1; i <= 200000; ++i) {
    if (i % 1000 == 500) {
      r = "Short Record " i ",555-" i; code = "11"
    } else if (i % 1000 == 700) {
      r = "\"Open Quote " i ",Acme,555-" i; code = "10"
    } else {
      r = "Person Number " i ",\"Acme, Inc. " i "\",(206) 555-" i; code = ""
    }
    printf "%s\r\n", r > list
    if (code == "") printf "%s\r\n", r > kept
    else printf "%s,%s\r\n", code, r > bad
  }
}'
[ "$(stat -c %s "$E2E_TMP/names.txt")" -gt 9000000 ] || e2e_fail "the list is too small for worker threads"

e2e_start_shell 80 25 xterm-256color
e2e_run /Q /R
e2e_pick_list
e2e_expect_at 1 1 " names.txt "

e2e_log "Verify, Go"
e2e_keys v
e2e_wait_for "Start Field Count and Quote Balance Verify Process" || e2e_fail "no VERIFY menu"
e2e_keys Enter
e2e_wait_for "FINISHED" || e2e_fail "no FINISHED window"
e2e_expect_at 10 5 "Records Input: 200001   Records Output: 199601   Invalid Records: 400"
e2e_close_finished

cmp "$E2E_TMP/names.txt" "$want/names.txt" || e2e_fail "names.txt differs from the valid records"
cmp "$E2E_TMP/names.bad" "$want/names.bad" || e2e_fail "names.bad differs from the invalid records"
for f in names.obd 'names.$$$'; do [ -e "$E2E_TMP/$f" ] && e2e_fail "$f stayed"; done

e2e_keys Escape
e2e_wait_for "MAIN MENU" || e2e_fail "Esc does not leave the VERIFY menu"
e2e_leave

# The runs that rewrite a list leave the same bytes whether its ranges go
# to the workers or the list is done on one processor (taskset), on the
# list as Verify left it, with a line break inside a quoted field here and
# there (a record end only a careful reading tells from data), and back
# from fixed records ending in blank lines and Ctrl-Z, which end such a list.
RUN="$(dirname "$E2E_BIN")/tabrook-run"
# tabrook-run JOB on a copy of LIST (with the layout LAY.FMT beside it, if
# there is one) on all processors and on one: the same files and output.
same_on_one_processor() {
  local job=$1 list=$2 where f pin
  for where in all one; do
    mkdir -p "$E2E_TMP/$where" && rm -f "$E2E_TMP/$where"/names.* "$E2E_TMP/$where"/LAY.FMT
    cp "$list" "$E2E_TMP/$where/names.txt"
    [ -e "$E2E_TMP/LAY.FMT" ] && cp "$E2E_TMP/LAY.FMT" "$E2E_TMP/$where/"
    pin=()
    [ "$where" = one ] && pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')")
    (cd "$E2E_TMP/$where" && "${pin[@]}" "$RUN" $job names.txt --quiet) >"$E2E_TMP/$where.out" 2>&1 ||
      e2e_fail "tabrook-run $job ($where): $(cat "$E2E_TMP/$where.out")"
  done
  for f in names.txt names.bad; do
    [ -e "$E2E_TMP/one/$f" ] || continue
    cmp "$E2E_TMP/all/$f" "$E2E_TMP/one/$f" || e2e_fail "tabrook-run $job: $f differs on one processor"
  done
  cmp "$E2E_TMP/all.out" "$E2E_TMP/one.out" || e2e_fail "tabrook-run $job: says otherwise on one processor"
}
if command -v taskset >/dev/null; then
  awk '{ if (NR % 997 == 0) sub(/Acme, /, "Acme\n"); print }' "$E2E_TMP/names.txt" >"$E2E_TMP/odd.txt"
  for job in "to-fixed --autosize" "header create" "verify"; do
    same_on_one_processor "$job" "$E2E_TMP/odd.txt"
  done
  (cd "$E2E_TMP/all" && cp "$E2E_TMP/odd.txt" names.txt &&
    "$RUN" to-fixed --autosize --save-format LAY names.txt --quiet &&
    mv LAY.FMT "$E2E_TMP/" && mv names.txt "$E2E_TMP/fixed.txt") >/dev/null || e2e_fail "no fixed list"
  { cat "$E2E_TMP/fixed.txt"; printf '\r\n\r\n\x1a\r\n\r\n\x1a\x1a'; } >"$E2E_TMP/fixed_tail.txt"
  same_on_one_processor "to-delimited --format LAY" "$E2E_TMP/fixed.txt"
  cp "$E2E_TMP/all/names.txt" "$E2E_TMP/delimited.txt"
  same_on_one_processor "to-delimited --format LAY" "$E2E_TMP/fixed_tail.txt"
  cmp "$E2E_TMP/all/names.txt" "$E2E_TMP/delimited.txt" || e2e_fail "to-delimited: the blank tail made records"
fi
echo "PASS"
